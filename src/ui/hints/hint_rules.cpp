/*
 * Maps a control's role name and a snapshot of window state to a Reaction for the hint line, the
 * template button and the folder hint line. buildEntries fills a hash from role name to rule, and
 * entries() builds it once on first use. mouseOver looks up the role and switches on its rule,
 * reading the state only where that rule depends on it. QHash::insert replaces an existing key, so
 * when a role appears in two tables, the loop that runs later in buildEntries decides its rule.
 */
#include "ui/hints/hint_rules.h"

#include "findings/catalogue.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace lumeso::ui::hints {

namespace {

// Controls whose hint never changes; several controls share one text.
struct FixedRow {
    // The text views a string literal, which lives for the whole program, so keeping only a view
    // in the hash is enough.
    QStringView text;
    // Every control listed in a row gets that row's text.
    std::initializer_list<roles::AnyRole> controls;
};
const FixedRow kFixedRows[] = {
    {u"右击<超声提示输入框>可设置输入字体大小，或选择清空其内容。", {roles::超声提示编辑框}},
    {u"双击搜索内容输入框可清空其文字。",
     {roles::报告人标签,
      roles::报告人编辑框,
      roles::搜姓名编辑框,
      roles::搜姓名标签,
      roles::开单人标签,
      roles::开单人编辑框}},
    {u"鼠标左键单击<启动/停止>按钮可启动视频采集卡，鼠标右键单击<启动/停止>按钮可关闭视频采集卡。",
     {roles::启动视频按钮}},
    {u"每个送检科室只需输入一次，之后可在下拉列表中选择。", {roles::送检科室组合框, roles::科室标签}},
    {u"点击<清空且删除图片>按钮可清空图片列表项目同时删除桌面<超声检查图片>文件夹中的相应图片文件。",
     {roles::清空且删除按钮}},
    {u"右击<年龄>标签，年龄单位可选择岁/月/天。", {roles::年龄标签, roles::岁标签, roles::年龄编辑框}},
    {u"点击旁边的切换钮可切换导出的内容。", {roles::导出按钮}},
    {u"点击切换钮可切换导出的内容。", {roles::调节器}},
    {u"左键单击<新建>按钮只初始化不截图，右键单击<新建>按钮则初始化并截图。", {roles::新建按钮}},
    {u"单击调节钮可使关键字搜索范围在全部项目、诊断内容、描述内容之间切换。", {roles::关键字调节器}},
    {u"单击性别输入框，性别输入框内容在男/女之间互换，双击性别输入框只显示“女”。", {roles::性别编辑框}},
    {u"双击<超声提示>标签可清空超声提示输入框中的内容。", {roles::超声提示透明标签}},
    {u"单击<采集区域>按钮可设置视频中的截图区域。", {roles::采集区域按钮}},
    {u"有胸腔积液直接勾选。", {roles::胸水选择框}},
    {u"搜索符合上述条件的超声报告单。", {roles::搜索按钮}},
    {u"单击<视频格式>按钮可设置视频图象分辨率、色彩、压缩等。", {roles::视频格式按钮}},
    {u"指定送检科室后，科室中医师名单自动呈现在下拉列表中，新名单只需输入一次。", {roles::送检医师组合框}},
    {u"有腹腔积液直接勾选。", {roles::腹水选择框}},
    {u"单击<视频设备>按钮可选择视频设备、视频采集端口及视频效果等。", {roles::视频设备按钮}},
    {u"勾选完所有正常和异常选项后，快捷模板据此生成备注。", {roles::快速备注按钮}},
    {u"单击<采集图像>按钮将当前图象保存到桌面<超声检查图片>文件夹，显示在图片列表框中。右击可选择采集方式。",
     {roles::采集图像按钮}},
    {u"当<记录备案>按钮标题为“记录成功！”或“记录失败！”时，右击可把标题恢复为“记录备案”。", {roles::记录备案按钮}},
    {u"点击翻到下一页。", {roles::图形按钮1}},
    {u"勾选完所有正常和异常选项后，快捷模板据此生成超声所见。", {roles::快速描述按钮}},
    {u"单击<性别>标签，性别输入框内容在男/女之间互换，双击<性别>标签只显示“女”。", {roles::性别标签}},
    {u"点击<清空不删除图片>按钮可清空图片列表项目但不删除桌面<超声检查图片>文件夹中的相应图片文件。",
     {roles::清空不删除按钮}},
    {u"右击<备注输入框>可设置输入字体大小，或选择清空其内容。", {roles::备注编辑框}},
    {u"勾选或右击<显示医疗标志>选择框均可弹出医疗标志设置窗口。", {roles::显示标志选择框}},
    {u"单击个人模板按钮可弹出个人模板窗口。", {roles::个人模板按钮}},
    {u"清空搜索列表框中的搜索结果。", {roles::清空搜索按钮}},
    {u"勾选完所有正常和异常选项后，快捷模板据此生成超声提示。", {roles::快速结论按钮}},
    {u"勾选择测排卵选择框后描述双侧卵巢情况，故不用再勾选左右附件选择框。", {roles::排卵选择框}},
    {u"点击回到上一页。", {roles::图形按钮2}},
    {u"双击<备注>标签可清空备注输入框中的内容。", {roles::备注透明标签}},
    {u"清空快捷模板当前所有选项。", {roles::清空选择按钮}},
    {u"每个检查医师姓名只需输入一次，之后可在下拉列表中选择。", {roles::检查医师组合框}},
};

// Every organ box with a disease pick list, and in the small layout the organ tab control.
constexpr QStringView kOrganHint = u"器官正常单击勾选；器官异常右击弹出疾病列表框，勾选疾病项后点击确定并退出。";

// Areas that clear the line. The diagnosis frame, the main tab control and the large
// layout's organ tab control clear it too, with their own rules below.
constexpr roles::AnyRole kClearingAreas[] = {
    roles::姓名标签, roles::姓名编辑框, roles::搜索结果超级列表框, roles::快捷分组框};

// The search-range controls: one text per range, in the order of kRangeCaptions.
constexpr QStringView kRangeCaptions[] = {u"关键字", u"诊断", u"描述"};
// texts[i] is shown when the caption of 关键字标签 equals kRangeCaptions[i]; for example, the caption
// "诊断" picks texts[1].
struct RangeRow {
    roles::AnyRole control;
    std::array<QStringView, 3> texts;
};
constexpr RangeRow kRangeRows[] = {
    {roles::关键字标签,
     {u"当前搜索范围为全部项目，可点击调节钮切换搜索范围。",
      u"当前搜索范围为诊断内容，可点击调节钮切换搜索范围。",
      u"当前搜索范围为描述内容，可点击调节钮切换搜索范围。"}},
    {roles::关键字编辑框,
     {u"搜索范围为全部项目，双击搜索内容输入框可清空其文字。",
      u"搜索范围为诊断内容，双击搜索内容输入框可清空其文字。",
      u"搜索范围为描述内容，双击搜索内容输入框可清空其文字。"}},
    {roles::排除字编辑框,
     {u"当前搜索范围为全部项目，双击搜索内容输入框可清空其文字。",
      u"当前搜索范围为诊断内容，双击搜索内容输入框可清空其文字。",
      u"当前搜索范围为描述内容，双击搜索内容输入框可清空其文字。"}},
    {roles::排除标签,
     {u"搜索不含有后面关键字的报告单，当前搜索范围为全部项目。",
      u"搜索不含有后面关键字的报告单，当前搜索范围为诊断内容。",
      u"搜索不含有后面关键字的报告单，当前搜索范围为描述内容。"}},
};

// The address hint is built as head + the current caption of 地址标签 + tail, so it follows whatever
// caption the label has when the mouse arrives.
constexpr QStringView kAddressHead = u"右击<";
constexpr QStringView kAddressTail = u">标签，可选择“地址/住院号/门诊号/床号/部位”等标题。";
// The paper hint is one of these two texts, chosen by state.paperA4, followed by kPaperTail.
constexpr QStringView kPaperA4 = u"当前按A4纸规格打印，";
constexpr QStringView kPaper16K = u"当前按16开纸规格打印，";
constexpr QStringView kPaperTail = u"右击<打印报告>按钮可以设置打印纸张大小。";

constexpr QStringView kTemplateButtonHint = u"单击个人模板按钮可弹出个人模板窗口。";
constexpr QStringView kClearDescriptionHint = u"双击<超声所见>标签可清空超声所见输入框中的内容。";
constexpr QStringView kDescriptionBoxHint = u"右击<超声所见输入框>可设置输入字体大小，或选择清空其内容。";
constexpr QStringView kDiagnosisPictureHint =
    u"诊断图片为一幅时双击可清除，诊断图片为两幅时，其中一幅图片被双击，可将其清除。";

// Each rule decides how mouseOver builds the reaction. Only Fixed reads Entry::text and only Range
// reads Entry::range.
enum class Rule {
    Fixed,
    Organ,
    Clearing,
    Range,
    Address,
    Paper,
    DescriptionCaption,
    DescriptionBox,
    DiagnosisPicture,
    DiagnosisFrame,
    MainTabs,
    OrganTabs,
};
struct Entry {
    Rule rule;
    QStringView text;                 // Fixed
    // Points into the static kRangeRows array, so it stays valid for the program's lifetime.
    const RangeRow* range = nullptr;  // Range
};

// Role name → rule.
QHash<QString, Entry> buildEntries() {
    QHash<QString, Entry> entries;
    // Stores a rule with no text, for rules whose text mouseOver picks or builds itself.
    const auto set = [&entries](roles::AnyRole role, Rule rule) { entries.insert(roleName(role), {rule, {}}); };
    for (const FixedRow& row : kFixedRows)
        for (roles::AnyRole role : row.controls)
            entries.insert(roleName(role), {Rule::Fixed, row.text});
    // Only organs with at least one disease get the Organ rule, keyed by the organ's control name
    // converted from UTF-8 rather than by a role.
    for (const findings::OrganInfo& organ : findings::organs())
        if (!organ.diseases.empty())
            entries.insert(QString::fromUtf8(organ.control), {Rule::Organ, {}});
    for (roles::AnyRole role : kClearingAreas)
        set(role, Rule::Clearing);
    // &row is the address of the element in kRangeRows itself, because the loop variable is a
    // reference.
    for (const RangeRow& row : kRangeRows)
        entries.insert(roleName(row.control), {Rule::Range, {}, &row});
    set(roles::地址标签, Rule::Address);
    set(roles::地址编辑框, Rule::Address);
    for (roles::AnyRole role : {roles::打印诊断报告按钮, roles::打印记录报告按钮})
        set(role, Rule::Paper);
    set(roles::超声所见透明标签, Rule::DescriptionCaption);
    set(roles::超声所见编辑框, Rule::DescriptionBox);
    set(roles::诊断画板, Rule::DiagnosisPicture);
    set(roles::诊断分组框, Rule::DiagnosisFrame);
    set(roles::主高级选择夹, Rule::MainTabs);
    set(roles::模板高级选择夹, Rule::OrganTabs);
    return entries;
}

const QHash<QString, Entry>& entries() {
    // A function-local static is initialised once, on the first call; C++ makes that
    // initialisation thread-safe.
    static const QHash<QString, Entry> built = buildEntries();
    return built;
}

// Sets the hint line (an empty text clears it), applies the given button change and never clears
// the folder hint.
Reaction hint(const QString& text, TemplateButton button = TemplateButton::Unchanged) { return {text, button, false}; }
Reaction hint(QStringView text, TemplateButton button = TemplateButton::Unchanged) {
    return hint(text.toString(), button);
}

// The caption is compared with each range caption in order. A caption that matches none gives
// nullopt, and the Range reaction then leaves the hint line as it is.
std::optional<QString> rangeHint(const RangeRow& row, const QString& caption) {
    for (std::size_t range = 0; range < row.texts.size(); ++range)
        if (caption == kRangeCaptions[range])
            return row.texts[range].toString();
    return std::nullopt;
}

// Horizontal position on `超声所见透明标签` from which the template button appears.
int templateButtonThreshold(Layout layout) { return layout == Layout::Small ? 438 : 570; }

}  // namespace

// A role with no entry gives a default Reaction: no hint, the button unchanged and the folder hint
// kept.
Reaction mouseOver(QStringView role, Layout layout, const WindowState& state, int x) {
    const auto found = entries().constFind(role.toString());
    if (found == entries().cend())
        return {};
    const Entry& entry = *found;
    // In "默认" mode the button comes and goes with the mouse; in "显示" mode it stays.
    const TemplateButton hideButton =
        state.templateButtonAlwaysShown ? TemplateButton::Unchanged : TemplateButton::Hide;
    switch (entry.rule) {
    case Rule::Fixed:
        return hint(entry.text);
    case Rule::Organ:
        return hint(kOrganHint);
    case Rule::Clearing:
        return hint(QString());
    case Rule::Range:
        return {rangeHint(*entry.range, state.searchRangeCaption), TemplateButton::Unchanged, false};
    case Rule::Address:
        return hint(kAddressHead.toString() + state.addressCaption + kAddressTail.toString());
    case Rule::Paper:
        return hint((state.paperA4 ? kPaperA4 : kPaper16K).toString() + kPaperTail.toString());
    case Rule::DescriptionCaption:
        // Unless the button is always shown, the mouse's x decides. In the small layout, x = 450
        // is at least 438, so the template hint shows and the button appears; x = 100 shows the
        // clearing hint and hides the button.
        if (state.templateButtonAlwaysShown)
            return hint(kClearDescriptionHint);
        if (x >= templateButtonThreshold(layout))
            return hint(kTemplateButtonHint, TemplateButton::Show);
        return hint(kClearDescriptionHint, TemplateButton::Hide);
    case Rule::DescriptionBox:
        return hint(kDescriptionBoxHint, hideButton);
    case Rule::DiagnosisPicture:
        return hint(kDiagnosisPictureHint, hideButton);
    // The frame clears the line and hides the button, except in always-shown mode.
    case Rule::DiagnosisFrame:
        return hint(QString(), hideButton);
    case Rule::MainTabs:
        // Away from the diagnosis page only the line is cleared. On that page the button also
        // follows hideButton, and the large layout clears the folder hint line too.
        if (!state.diagnosisPageCurrent)
            return hint(QString());
        return {QString(), hideButton, layout == Layout::Large};
    case Rule::OrganTabs:
        // The small layout treats this control as an organ box. The large layout leaves the main
        // line alone and clears the folder hint only while the template folder page is current.
        if (layout == Layout::Small)
            return hint(kOrganHint);
        return {QString(), TemplateButton::Unchanged, state.templateFolderPageCurrent};
    }
    // Every enumerator returns above; this empty reaction is only for a value outside the enum.
    return {};
}

}  // namespace lumeso::ui::hints
