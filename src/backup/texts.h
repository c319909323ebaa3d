#pragma once

#include <QString>

// The words of backups, verification and restore, for the window and the command line.
namespace lumeso::backup::texts {

inline QString untouched() { return QStringLiteral("以前的备份未受影响。"); }
inline QString noFolder() { return QStringLiteral("未设置备份文件夹。"); }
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
inline QString alreadyRunning() { return QStringLiteral("已有一个备份正在进行，请等它完成。"); }
inline QString notOpen() { return QStringLiteral("数据库未打开，无法备份。"); }
inline QString notRoomDatabase() { return QStringLiteral("这是科室服务器上的数据库，由服务器备份，工作站不备份它。"); }
inline QString readFailed() { return QStringLiteral("读取数据库失败，无法备份。"); }
inline QString verifyFailed() { return QStringLiteral("新备份未通过校验，已删除。"); }
inline QString cancelled() { return QStringLiteral("备份已取消。"); }
inline QString succeeded() { return QStringLiteral("备份成功"); }

// The checks of a verification, each printed as "name：result".
inline QString checkOpens() { return QStringLiteral("打开数据库"); }
inline QString checkIntegrity() { return QStringLiteral("完整性检查"); }
inline QString checkRows() { return QStringLiteral("行数"); }
inline QString checkLastExam() { return QStringLiteral("最后一条检查"); }
inline QString checkChecksum() { return QStringLiteral("校验和"); }
inline QString passed() { return QStringLiteral("通过"); }
inline QString failed() { return QStringLiteral("未通过"); }
inline QString noRecord() { return QStringLiteral("没有备份记录文件，未比较"); }

// Restore.
inline QString restoreRefused() { return QStringLiteral("备份未通过校验，未恢复，数据库未改变。"); }
inline QString restoreInUse() { return QStringLiteral("数据库正在被另一个程序使用，请关闭它后再恢复。数据库未改变。"); }
inline QString restoreSameFile() { return QStringLiteral("备份和要恢复的数据库是同一个文件。"); }
inline QString restoreFailed() { return QStringLiteral("无法写入数据库所在的文件夹，数据库未改变。"); }
inline QString restoreKept(const QString& path) { return QStringLiteral("原数据库已保留为：%1").arg(path); }

}  // namespace lumeso::backup::texts
