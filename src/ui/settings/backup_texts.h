#pragma once

#include <QString>

// The window's words about backups: the settings group "备份" and the login tab's reminder.
namespace lumeso::ui::backup_texts {

inline const QString kFolderDialog = QStringLiteral("选择备份文件夹");
inline const QString kRunning = QStringLiteral("正在备份数据库…");
inline const QString kClosingProgress = QStringLiteral("正在备份数据库，请稍候…");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kNever = QStringLiteral("上次备份：还没有备份过");
// "上次备份：2026-12-14 01:30 备份成功" and the like.
inline QString lastBackup(const QString& time, const QString& result) {
    return QStringLiteral("上次备份：%1 %2").arg(time, result);
}
inline QString succeeded(const QString& path) { return QStringLiteral("备份成功：%1").arg(path); }

// The login tab, while no backup of the database has succeeded for three days.
inline const QString kNoFolderReminder =
    QStringLiteral("数据库还没有备份：请在“设置”页的“备份”中选择备份文件夹（另一块硬盘、U盘或网络共享）。");
inline const QString kNeverReminder = QStringLiteral("数据库还没有成功备份过，请查看“设置”页的“备份”。");
inline QString overdueReminder(int days, const QString& time) {
    return QStringLiteral("已经%1天没有成功备份数据库（上次：%2），请查看“设置”页的“备份”。").arg(days).arg(time);
}

}  // namespace lumeso::ui::backup_texts
