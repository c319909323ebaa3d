#pragma once

#include "records/texts.h"

#include <QString>
#include <QStringList>

// The fixed texts of the main window: captions, menus, hints and messages. The exam store's
// messages are in records/texts.h.
namespace lumeso::ui::texts {

inline const QString kWindowCaption = QStringLiteral("Lumeso超声工作站 V3.8");
inline const QString kTitleNotice = QStringLiteral("提示");
inline const QString kTitleDone = QStringLiteral("操作成功");
inline const QString kTitleQuestion = QStringLiteral("提示：");
inline const QString kTitleAsk = QStringLiteral("询问");
inline const QString kTitleError = QStringLiteral("错误");
inline const QString kNoPasswordHint = QStringLiteral("未设密码可直接登录");
inline const QString kNoDatabase = QStringLiteral("数据库未指定");
inline const QString kWrongPassword = QStringLiteral("密码有误，请重新填写。");
inline const QString kNoDatabaseNamed =
    QStringLiteral("请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。");
inline const QString kLockedWrongPassword = QStringLiteral("您输入的密码不正确。");
inline const QString kNewDatabaseDialog = QStringLiteral("新建数据库");
inline const QString kOpenDatabaseDialog = QStringLiteral("打开数据库");
inline const QString kDatabaseFilter = QStringLiteral("数据库文件（*.edb）|*.edb");
// Asked before "新建" replaces a file; the replaced file is kept beside the new one.
inline QString replaceDatabaseQuestion(const QString& fileName, int exams) {
    return QStringLiteral("“%1”中有 %2 条检查记录，新建将删除全部记录。是否继续？").arg(fileName).arg(exams);
}
inline QString replaceFileQuestion(const QString& fileName) {
    return QStringLiteral("“%1”已存在，新建将替换此文件。是否继续？").arg(fileName);
}
inline const QString kPasswordWindowCaption = QStringLiteral("是否设置软件登录密码");
inline const QString kNoPasswordChoice = QStringLiteral("不设登录密码");
inline const QString kSetPasswordChoice = QStringLiteral("我要设置密码");
inline const QString kPasswordLabel = QStringLiteral("输入密码：");
inline const QString kConfirmLabel = QStringLiteral("再次确认：");
inline const QString kPasswordOk = QStringLiteral("确定");
inline const QString kCancel = QStringLiteral("取消");
// A department's server that wants a password for the address typed in the database box.
inline const QString kServerPasswordCaption = QStringLiteral("科室数据库密码");
inline QString serverPasswordPrompt(const QString& address) {
    return QStringLiteral("数据库服务器要求输入密码才能连接：\n%1").arg(address);
}
// "新建" on a server's address: the exam tables are there, the login opens them.
inline const QString kServerTablesCreated = QStringLiteral("已在此数据库中建好检查记录表，请点击“登录”。");
inline const QString kDesktopFolderFull = QStringLiteral("电脑桌面“超声检查图片”文件夹中图片过多，建议闲暇时手动清理。"
                                                         "\r\n删除此文件夹中的图片不影响数据库已记录的报告单图片。");
inline const QString kPaperHintA4 =
    QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。");
inline const QString kPaperHint16K =
    QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。");
inline const QString kNameMissing = QStringLiteral("请指定具体名单再操作。");
inline const QString kDoctorExists = QStringLiteral("此名单已存在于列表中，无需添加。");
inline const QString kDoctorAdded = QStringLiteral("此名单已加入检查医师列表中。");
inline const QString kDoctorAbsent = QStringLiteral("此名单并不在列表中，无需删除。");
inline const QString kDoctorRemoved = QStringLiteral("此名单已从列表中删除。");
inline const QString kDepartmentAdded = QStringLiteral("此科室已加入送检科室列表中。");
inline const QString kDepartmentExists = QStringLiteral("此科室已存在于送检科室列表中，无需添加。");
inline const QString kDepartmentAbsent = QStringLiteral("此科室不在送检科室列表中，无需删除。");
inline const QString kDepartmentRemoved = QStringLiteral("此科室已从送检科室列表中删除。");
inline const QString kChooseDepartment = QStringLiteral("请选择一个科室。");
inline const QString kChooseDoctor = QStringLiteral("请选择或填写医师姓名。");
inline const QString kDepartmentDoctorAdded = QStringLiteral("此名单已添加到当前科室中。");
inline const QString kDepartmentDoctorRemoved = QStringLiteral("此名单已从当前科室中删除。");
inline const QString kOldPasswordWrong = QStringLiteral("原密码不正确，请重新输入。");
inline const QString kNewPasswordsDiffer = QStringLiteral("新密码与确认码不一致，请重新填写。");
inline const QString kPasswordChanged = QStringLiteral("修改密码成功");
// Shown when the settings file refuses a write.
inline const QString kSettingsNotSaved = QStringLiteral("设置未能写入设置文件，请检查该文件是否可写。");
inline const QString kPasswordNotSaved = QStringLiteral("密码未能写入设置文件，原密码仍然有效。");
inline const QString kTitleSet = QStringLiteral("报告单标题设置成功");
inline const QString kTitleDefault = QStringLiteral("报告单标题：超声影像报告单 ");
inline const QString kArchiveIdle = QStringLiteral("记录备案");
inline const QString kArchiveFailed = QStringLiteral("记录失败！");
inline const QString kArchiveDone = QStringLiteral("记录成功！");
inline const QString kNameOrSexMissing = QStringLiteral("姓名或性别未填写，是否继续记录？");
// Asked when "记录备案" is clicked again for an exam already filed.
inline const QString kArchiveAgain = QStringLiteral("此检查已经记录，是否再记录一份？");
// Closing the window, or loading a worklist patient, while the form holds an exam not filed.
inline const QString kCloseUnarchived = QStringLiteral("当前检查尚未记录，是否关闭？");
inline const QString kReplaceUnarchived = QStringLiteral("当前检查尚未记录，是否放弃并载入工作列表中的患者？");
// Asked before one exam is deleted; it names the exam by its 项目名称.
inline QString deleteExamQuestion(const QString& itemName) {
    return QStringLiteral("此操作将会删除“%1”的检查记录，请问是否继续？").arg(itemName);
}
inline const QString kNewPasswordsMismatch = QStringLiteral("两次输入的密码不一致");
inline const QString kChooseAddOrDelete = QStringLiteral("请先选择“增加”或“删除”，再点击确定。");
inline const QString kNothingFound = QStringLiteral("没有找到符合条件的记录。");
// A search that reads every row (no word of two or more characters to look up): how far it got.
inline QString scanProgress(int percent) {
    return QStringLiteral("正在逐条查找全部记录（关键字有两个字以上时更快）…已查%1%").arg(percent);
}
// Any line of Chinese: it measures the height of a line of the report boxes.
inline const QString kRemarksProbe = QStringLiteral("备注");
inline const QString kAgeMenu = QStringLiteral("年龄单位右键");
inline const QString kAddressMenu = QStringLiteral("地址标识右键");
inline const QString kReportMenu = QStringLiteral("报告右键");
inline const QString kFontSizeMenu = QStringLiteral("字体大小");
// Its items, in the order of the report font sizes.
inline const QStringList kFontSizeMenuCaptions = {QStringLiteral("小五9磅"),
                                                  QStringLiteral("默认10磅"),
                                                  QStringLiteral("五号11磅"),
                                                  QStringLiteral("小四12磅"),
                                                  QStringLiteral("四号14磅")};
inline const QString kClear = QStringLiteral("清空");
inline const QString kCaptureMenu = QStringLiteral("采集方式右键");
inline const QString kCaptureCard = QStringLiteral("通过采集卡取图");
inline const QString kCaptureVideoWindow = QStringLiteral("通过视频框取图");
inline const QString kMale = QStringLiteral("男");
inline const QString kFemale = QStringLiteral("女");

// The records tab: the tree menu, the search buttons while idle and while searching, and the
// result list's columns.
inline const QString kCountDay = QStringLiteral("统计此日人数");
inline const QString kCountMonth = QStringLiteral("统计此月人数");
inline const QString kCountYear = QStringLiteral("统计此年人数");
inline const QString kDeleteExam = QStringLiteral("删除此项");
inline const QString kDeleteMonth = QStringLiteral("删除此月全部记录");
inline const QString kDeleteYear = QStringLiteral("删除此年全部记录");
inline const QString kSearchCaption = QStringLiteral("搜索");
inline const QString kSearchingCaption = QStringLiteral("正搜索中…");
inline const QString kClearCaption = QStringLiteral("清空");
inline const QString kStopCaption = QStringLiteral("停止搜索");
// A read of the exam database that failed: what the tab could not do, then why: the engine's
// own words, or the department's server being out of reach.
inline const QString kTreeReadFailed = QStringLiteral("读取数据库失败，记录树未能完整显示。");
inline const QString kRecordReadFailed = QStringLiteral("读取数据库失败，未能显示此记录。");
inline const QString kCountReadFailed = QStringLiteral("读取数据库失败，未能统计人数。");
inline const QString kSearchReadFailed = QStringLiteral("读取数据库失败，搜索未完成。");
inline QString readFailed(const QString& notDone, const QString& engineWords, bool connectionLost) {
    if (connectionLost)
        return notDone + QStringLiteral("\r\n") + records::texts::kConnectionLost;
    return engineWords.isEmpty() ? notDone : notDone + records::texts::engineReason(engineWords);
}
inline const QStringList kResultColumns = {
    QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("检查路径"), QStringLiteral("序号")};

// The hint line after an export: the file's name when it went to the desktop, else its path.
inline const QString kExportedToDesktop = QStringLiteral("已导出到桌面：");
inline const QString kExportedTo = QStringLiteral("已导出到：");

// The print buttons' menu and the logo window.
inline const QString kExportImage = QStringLiteral("导出报告到桌面");
inline const QString kExportPdf = QStringLiteral("导出PDF到桌面");
inline const QString kPrint16K = QStringLiteral("用16开纸打印");
inline const QString kPrintA4 = QStringLiteral("用A4纸打印");
inline const QString kExportFailed = QStringLiteral("报告未能导出到桌面，请检查桌面文件夹是否可以写入。");
inline const QString kBrowseLogoTitle = QStringLiteral("浏览自选标志");
inline const QString kBrowseLogoFilter = QStringLiteral("标志图片（*.bmp、*.jpg、*.gif）|*.bmp;*.jpg;*.gif;*.jpeg");
inline const QString kLogoUnreadable = QStringLiteral("无法读取所选的标志图片文件。");
inline const QString kNotALogoPicture = QStringLiteral("所选文件不是BMP、JPEG或GIF图片，标志未更改。");

}  // namespace lumeso::ui::texts
