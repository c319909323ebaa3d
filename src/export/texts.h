#pragma once

#include <QString>
#include <QStringList>

// The Excel export's fixed texts: column headers, the captions of its controls and dialogs,
// and the user messages.
namespace lumeso::exporting::texts {

inline const QStringList kHeaders = {QStringLiteral("日期"),
                                     QStringLiteral("姓名"),
                                     QStringLiteral("性别"),
                                     QStringLiteral("年龄"),
                                     QStringLiteral("地址"),
                                     QStringLiteral("住院号"),
                                     QStringLiteral("门诊号"),
                                     QStringLiteral("床号"),
                                     QStringLiteral("部位"),
                                     QStringLiteral("诊断"),
                                     QStringLiteral("送检科室"),
                                     QStringLiteral("送检医师"),
                                     QStringLiteral("检查医师")};
// The sex cell of an exam whose sex is neither male nor female.
inline const QString kUnknownSex = QStringLiteral("未知");
// The export button's captions.
inline const QString kExportEveryone = QStringLiteral("导出全员");
inline const QString kExportShownPatient = QStringLiteral("导出此人");
// The save dialog's title and file filter ("description|pattern"), and the message title.
inline const QString kSaveTitle = QStringLiteral("导出EXCEL");
inline const QString kFileFilter = QStringLiteral("EXCEL(*.xls)|*.xls");
inline const QString kMessageTitle = QStringLiteral("提示");
// The progress window of a long export.
inline QString progressText(int rows) { return QStringLiteral("正在导出，已读出 %1 条记录……").arg(rows); }
inline const QString kCancelCaption = QStringLiteral("取消");
inline const QString kAllDepartments = QStringLiteral("所有科");
inline const QString kNothingMatches = QStringLiteral("数据库中没有找到符合条件的记录，不能导出。");
inline const QString kReadFailed = QStringLiteral("读取数据库失败，没有导出。");
// Followed by the file's path.
inline const QString kWriteFailed = QStringLiteral("文件写入失败，没有导出：\r\n");
inline const QString kTargetIsDatabase = QStringLiteral("不能导出到正在使用的检查数据库文件，没有导出：\r\n");
inline const QString kTargetNotFile = QStringLiteral("所选位置不是普通文件，没有导出：\r\n");
inline const QString kTargetNotWorkbook = QStringLiteral("所选文件不是Excel工作簿，为免覆盖其内容，没有导出：\r\n");

}  // namespace lumeso::exporting::texts
