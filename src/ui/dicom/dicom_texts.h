#pragma once

#include "dicom/send_queue.h"

#include <QString>

// The hospital link's words in the window.
namespace lumeso::ui::dicom_texts {

inline const QString kTitle = QStringLiteral("提示");
inline const QString kPacs = QStringLiteral("PACS");
inline const QString kWorklist = QStringLiteral("工作列表");
inline const QString kTest = QStringLiteral("测试连接");
inline const QString kTesting = QStringLiteral("测试中…");
inline QString echoAnswered(const QString& server, const QString& aeTitle) {
    return QStringLiteral("连接成功：%1（%2）已应答。").arg(server, aeTitle);
}

inline const QString kWorklistButton = QStringLiteral("工作列表");
inline const QString kQuerying = QStringLiteral("查询中…");
inline const QString kNoItems = QStringLiteral("今天没有本机的超声检查预约。");
inline const QString kChooseTitle = QStringLiteral("工作列表");

inline const QString kNoExamShown = QStringLiteral("请先在记录树中选择一次检查。");
inline const QString kSendFailed = QStringLiteral("发送失败，重发");
// The state beside the diagnosis tab's buttons names the exam it speaks of; a failure is
// the button that sends it again.
inline QString examState(const QString& name, dicom::SendState state) {
    const QString words = state == dicom::SendState::Sending  ? QStringLiteral("发送中…")
                          : state == dicom::SendState::Failed ? kSendFailed
                                                              : dicom::sendStateText(state);
    return QStringLiteral("%1：%2").arg(name, words);
}
inline QString sendFailedHint(const QString& name, const QString& error) {
    return QStringLiteral("%1发送到PACS失败：%2 检查已备案，点击“发送失败，重发”可再次发送。").arg(name, error);
}
// The count of exams the PACS has not yet committed to keeping; a click lists them.
inline QString notArchivedCount(int count) { return QStringLiteral("未归档 %1").arg(count); }
// The shown exam's state in the PACS, on the records tab.
inline QString recordState(const QString& state) { return QStringLiteral("PACS：%1").arg(state); }
inline const QString kNotSent = QStringLiteral("未发送");
inline const QString kLinkNotSaved = QStringLiteral("工作列表信息未能保存到检查数据库，发送时将使用本站的标识。");
inline const QString kWorklistUnlinked = QStringLiteral("姓名或性别已修改，此检查不再关联工作列表中的患者。");
inline const QString kNotQueued = QStringLiteral("无法把检查加入发送队列（数据库只读或已损坏）。");

}  // namespace lumeso::ui::dicom_texts
