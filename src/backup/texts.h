/*
 * The user-facing words of backup, verification and restore, as inline constants so every
 * translation unit shares one definition. The functions put a folder or path into %1 with arg().
 */
#pragma once

#include <QString>

// The words of backups, verification and restore, for the window and the command line.
namespace lumeso::backup::texts {

inline const QString kUntouched = QStringLiteral("以前的备份未受影响。");
inline const QString kNoFolder = QStringLiteral("未设置备份文件夹。");
// Each folder message puts a second line with a hint after a CR LF. Code that splits such a
// message at '\r' keeps only the first sentence.
inline QString folderMissing(const QString& folder) {
    return QStringLiteral("备份文件夹不存在：%1\r\nU盘或网络共享是否已连接？").arg(folder);
}
inline QString folderReadOnly(const QString& folder) {
    return QStringLiteral("备份文件夹不能写入：%1\r\n请选择一个可以写入的文件夹。").arg(folder);
}
inline QString folderFull(const QString& folder) {
    return QStringLiteral("备份文件夹所在的磁盘已满：%1\r\n请腾出空间或换一个文件夹。").arg(folder);
}
inline QString folderVanished(const QString& folder) {
    return QStringLiteral("备份过程中备份文件夹断开了：%1\r\n网络共享或U盘是否已断开？").arg(folder);
}
inline QString writeFailed(const QString& folder) { return QStringLiteral("写入备份文件夹失败：%1").arg(folder); }
inline const QString kAlreadyRunning = QStringLiteral("已有一个备份正在进行，请等它完成。");
inline const QString kNotOpen = QStringLiteral("数据库未打开，无法备份。");
inline const QString kNotRoomDatabase = QStringLiteral("这是科室服务器上的数据库，由服务器备份，工作站不备份它。");
inline const QString kReadFailed = QStringLiteral("读取数据库失败，无法备份。");
inline const QString kVerifyFailed = QStringLiteral("新备份未通过校验，已删除。");
inline const QString kCancelled = QStringLiteral("备份已取消。");
inline const QString kSucceeded = QStringLiteral("备份成功");

// The checks of a verification, each printed as "name：result".
inline const QString kCheckOpens = QStringLiteral("打开数据库");
inline const QString kCheckIntegrity = QStringLiteral("完整性检查");
inline const QString kCheckRows = QStringLiteral("行数");
inline const QString kCheckLastExam = QStringLiteral("最后一条检查");
inline const QString kCheckChecksum = QStringLiteral("校验和");
// Verification::text() writes one of these two after each check's name.
inline const QString kPassed = QStringLiteral("通过");
inline const QString kFailed = QStringLiteral("未通过");
// verifyBackup() uses this as the detail of a passing checksum check when no record file lies
// beside the backup.
inline const QString kNoRecord = QStringLiteral("没有备份记录文件，未比较");

// Restore.
inline const QString kRestoreRefused = QStringLiteral("备份未通过校验，未恢复，数据库未改变。");
inline const QString kRestoreInUse = QStringLiteral("数据库正在被另一个程序使用，请关闭它后再恢复。数据库未改变。");
inline const QString kRestoreSameFile = QStringLiteral("备份和要恢复的数据库是同一个文件。");
inline const QString kRestoreFailed = QStringLiteral("无法写入数据库所在的文件夹，数据库未改变。");
// RestoreOutcome::message() returns this only when the restore succeeded and a replaced database
// was kept.
inline QString restoreKept(const QString& path) { return QStringLiteral("原数据库已保留为：%1").arg(path); }

}  // namespace lumeso::backup::texts
