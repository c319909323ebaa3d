#pragma once

#include <QString>

// The hospital link's words in the window.
namespace lumeso::ui::dicom_texts {

inline const QString kTitle = QStringLiteral("提示");
inline const QString kGroup = QStringLiteral("PACS/工作列表");
inline const QString kStation = QStringLiteral("本站AE");
inline const QString kPacs = QStringLiteral("PACS");
inline const QString kWorklist = QStringLiteral("工作列表");
inline const QString kHostPlaceholder = QStringLiteral("地址");
inline const QString kPortPlaceholder = QStringLiteral("端口");
inline const QString kAePlaceholder = QStringLiteral("AE名称");
inline const QString kTest = QStringLiteral("测试连接");
inline const QString kTesting = QStringLiteral("测试中…");
inline QString echoAnswered(const QString& server, const QString& aeTitle) {
    return QStringLiteral("连接成功：%1（%2）已应答。").arg(server, aeTitle);
}

inline const QString kWorklistButton = QStringLiteral("工作列表");
inline const QString kQuerying = QStringLiteral("查询中…");
inline const QString kNoItems = QStringLiteral("今天没有本机的超声检查预约。");
inline const QString kChooseTitle = QStringLiteral("工作列表");

inline const QString kSendButton = QStringLiteral("发送到PACS");
inline const QString kNoExamShown = QStringLiteral("请先在记录树中选择一次检查。");
inline const QString kSending = QStringLiteral("发送中…");
inline const QString kSent = QStringLiteral("已发送");
inline const QString kSendFailed = QStringLiteral("发送失败，重发");
inline QString sendFailedHint(const QString& error) {
    return QStringLiteral("发送到PACS失败：%1 检查已备案，点击“发送失败，重发”可再次发送。").arg(error);
}
inline const QString kLinkNotSaved = QStringLiteral("工作列表信息未能保存到检查数据库，发送时将使用本站的标识。");
inline const QString kWorklistUnlinked = QStringLiteral("姓名或性别已修改，此检查不再关联工作列表中的患者。");
inline const QString kExamGone = QStringLiteral("该检查已不在数据库中，无法重发。");

}  // namespace lumeso::ui::dicom_texts
