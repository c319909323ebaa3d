#pragma once

#include <QString>

// The fixed texts of the personal template editors.
namespace lumeso::templates::texts {

// Between the description and the conclusion of a stored template (GBK A1EF A1F2 A1F4).
inline const QString kSeparator = QStringLiteral("★◎◆");

inline const QString kMessageTitle = QStringLiteral("提示");
inline const QString kEntryOntoOrgan = QStringLiteral("疾病项不能移动到器官项，本次平移取消。");
inline const QString kOrganOntoEntry = QStringLiteral("器官项不能移动到疾病项，本次平移取消。");
inline const QString kDuplicateEntry = QStringLiteral("同一器官项内不许有两个同名疾病，本次平移取消。");
inline const QString kOrganNameEmpty = QStringLiteral("器官名称不能为空！");
inline const QString kDiseaseNameEmpty = QStringLiteral("疾病名称不能为空！");
// Refusals that keep the file whole: a rename that would merge two items, a name or a text
// that would not read back as written, a file that cannot be written.
inline const QString kDuplicateOrganName = QStringLiteral("模板树中已有同名器官项，本次重命名取消。");
inline const QString kDuplicateDiseaseName = QStringLiteral("同一器官项内不许有两个同名疾病，本次重命名取消。");
inline const QString kBadDiseaseName = QStringLiteral("疾病名称不能含有“=”，也不能以“[”开头！");
inline const QString kTextHasLineBreak = QStringLiteral("描述和结论中不能有换行，请删去换行后再保存。");
inline const QString kTemplateTooLong =
    QStringLiteral("描述和结论合计不能超过10233字节（约5116个汉字），请删减后再保存。");
inline const QString kFileNotWritten = QStringLiteral("个人模板文件无法写入，本次操作取消。");
// "删除此项" asks first, naming what goes.
inline const QString kQuestionTitle = QStringLiteral("询问");
inline QString deleteOrganQuestion(const QString& organ) {
    return QStringLiteral("确定删除器官项“%1”及其全部疾病模板吗？删除后不能恢复。").arg(organ);
}
inline QString deleteDiseaseQuestion(const QString& organ, const QString& disease) {
    return QStringLiteral("确定删除器官项“%1”中的疾病项“%2”吗？删除后不能恢复。").arg(organ, disease);
}

inline const QString kCall = QStringLiteral("调用");
inline const QString kSave = QStringLiteral("保存");
inline const QString kCallFrame = QStringLiteral("模板调用");
inline const QString kEditFrame = QStringLiteral("模板编辑");
inline const QString kWindowTitle = QStringLiteral("个人模板");
inline const QString kRename = QStringLiteral("重命名");
inline const QString kPick = QStringLiteral("平移此项");
inline const QString kMoveBefore = QStringLiteral("移动到此项前");
inline const QString kMoveAfter = QStringLiteral("移动到此项后");
inline const QString kDelete = QStringLiteral("删除此项");

// Mouse-over hints of the editors: edit state, call state in the window, call state on
// the folder page.
struct HintRow {
    QString edit;
    QString callWindow;
    QString callFolder;
};
inline const HintRow kOrganBoxHint = {
    QStringLiteral("若输入模板树没有的器官名视为新器官；想改器官名请右击模板树指定项。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击可清空其内容。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击器官输入框可清空其内容。")};
inline const HintRow kDiseaseBoxHint = {
    QStringLiteral("若输入模板树此器官没有的疾病视为新疾病；想改疾病名请右击模板树指定项。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击可清空其内容。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击疾病输入框可清空其内容。")};
inline const HintRow kDescriptionBoxHint = {
    QStringLiteral("双击描述输入框可清空其内容，右击描述输入框可弹出菜单。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击可清空其内容，右击描述输入框可弹出菜单。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。右击描述输入框可弹出菜单。")};
inline const HintRow kConclusionBoxHint = {
    QStringLiteral("双击结论输入框可清空其内容，右击结论输入框可弹出菜单。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。双击可清空其内容，右击结论输入框可弹出菜单。"),
    QStringLiteral("当前调用状态下修改文字不影响原模板。右击结论输入框可弹出菜单。")};
inline const HintRow kConfirmButtonHint = {QStringLiteral("保存当前模板内容"),
                                           QStringLiteral("点击调用把当前描述和结论分别加到主界面超声所见及超声提示中"),
                                           QStringLiteral("点击调用把当前描述和结论分别加到超声所见及超声提示中")};
inline const HintRow kEditCheckBoxHint = {QStringLiteral("取消勾选可返回个人模板调用状态。"),
                                          QStringLiteral("点击勾选可进入个人模板编辑状态，以便修改或添加个人模板。"),
                                          QStringLiteral("勾选可进入个人模板编辑状态，以便修改或添加个人模板。")};
inline const HintRow kRestoreButtonHint = {QStringLiteral("恢复到器官、疾病原模板内容"),
                                           QStringLiteral("恢复到器官、疾病原模板内容"),
                                           QStringLiteral("恢复到器官、疾病原模板内容")};
inline const HintRow kTreeHint = {
    QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"),
    QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"),
    QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。")};

}  // namespace lumeso::templates::texts
