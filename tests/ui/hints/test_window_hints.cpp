/*
 * Tests that moving the mouse over each control of the main window, in both layouts, puts the
 * expected text on the hint line, and that the hints, the on-demand template button and the folder
 * hint line follow the window's state. The ShownWindow fixture enables every main tab and shows
 * the window. Its hintOver brings the control's tab pages forward and primes the hint line with
 * "×". It then sends a mouse move to the first point where hit testing lands on that control, so a
 * returned "×" means the control left the line alone. Expected texts come from kHints plus one
 * organ hint per organ box that has diseases.
 */
#include "../window_fixture.h"
#include "findings/catalogue.h"
#include "ui/hints/hint_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::WindowFixture;

namespace {

// The mouse-over hints of both layouts in the window's start state (address caption 地址,
// 16K paper, keyword range 全部项目, template button on demand).
struct HintRow {
    // An empty text means the control must clear the hint line, which hintOver sees as an empty
    // result instead of the primed "×".
    const char16_t* text;
    // Every control listed here must show the same text; each one becomes its own expected pair.
    std::initializer_list<roles::AnyRole> controls;
};
// Expanded in everyControlShowsItsHint together with the organ boxes and 模板高级选择夹; the total is
// pinned at 93, so adding or dropping a row or role fails that count first.
const HintRow kHints[] = {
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
    {u"右击<地址>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。", {roles::地址标签, roles::地址编辑框}},
    {u"当前按16开纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。",
     {roles::打印诊断报告按钮, roles::打印记录报告按钮}},
    {u"当前搜索范围为全部项目，可点击调节钮切换搜索范围。", {roles::关键字标签}},
    {u"搜索范围为全部项目，双击搜索内容输入框可清空其文字。", {roles::关键字编辑框}},
    {u"当前搜索范围为全部项目，双击搜索内容输入框可清空其文字。", {roles::排除字编辑框}},
    {u"搜索不含有后面关键字的报告单，当前搜索范围为全部项目。", {roles::排除标签}},
    {u"双击<超声所见>标签可清空超声所见输入框中的内容。", {roles::超声所见透明标签}},
    {u"右击<超声所见输入框>可设置输入字体大小，或选择清空其内容。", {roles::超声所见编辑框}},
    {u"诊断图片为一幅时双击可清除，诊断图片为两幅时，其中一幅图片被双击，可将其清除。", {roles::诊断画板}},
    {u"",
     {roles::姓名标签,
      roles::姓名编辑框,
      roles::搜索结果超级列表框,
      roles::诊断分组框,
      roles::主高级选择夹,
      roles::快捷分组框}},
};
// Expected over every organ box whose organ has a non-empty disease list, and over 模板高级选择夹 in the
// small layout only.
const QString kOrganHint = QStringLiteral("器官正常单击勾选；器官异常右击弹出疾病列表框，勾选疾病项后点击确定并退出。");
// Rows of one layout only: the small layout's page-turn buttons and quick group.
const QStringList kSmallOnly = {QStringLiteral("图形按钮1"), QStringLiteral("图形按钮2"), QStringLiteral("快捷分组框")};

// What the template button shows once it is reached, both when it appears on demand and when it is
// always shown.
const QString kTemplateButtonHint = QStringLiteral("单击个人模板按钮可弹出个人模板窗口。");
// The 超声所见透明标签 caption shows this left of the template threshold, and it is what the always-shown
// case keeps.
const QString kClearDescriptionHint = QStringLiteral("双击<超声所见>标签可清空超声所见输入框中的内容。");

// True only for the page of a QTabWidget, whose parent is the tab widget's inner QStackedWidget; a
// stacked widget outside a tab widget does not count, and neither does a widget whose parent is
// null.
bool isTabPage(const QWidget* widget) {
    const QWidget* stack = widget->parentWidget();
    return qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// Brings every tab page holding the control to the front.
void bringForward(QWidget* control) {
    // Climbs from the control to the top, making each enclosing tab page current in its own tab
    // widget, so a control inside nested tabs ends up visible at every level.
    for (QWidget* widget = control; widget; widget = widget->parentWidget())
        if (isTabPage(widget))
            qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())->setCurrentWidget(widget);
}

// A mouse move delivered as the window system does: to the widget under the point.
void moveInWindow(QWidget* window, QPoint inWindow) {
    // childAt gives the deepest child at the point, so the event goes to whatever covers it, which
    // may be another widget; with no child there the window itself takes it.
    QWidget* hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    // The position is remapped into the hit widget so its handlers see the same local point a real
    // move would give; sendEvent delivers it at once, so the hint line has changed by the time
    // this returns.
    const QPointF local = hit->mapFrom(window, QPointF(inWindow));
    QMouseEvent move(QEvent::MouseMove, local, hit->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
}

// The point is taken in the control's coordinates but still hit tested in the window, so a widget
// lying over that point gets the move instead of the control.
void moveTo(QWidget* control, QPoint inControl) {
    moveInWindow(control->window(), control->mapTo(control->window(), inControl));
}

// Moves over the first point where the window shows the control or a nameless part of it
// (a viewport, an edit line, a tab bar, a bare tab page) rather than another control.
bool moveOver(QWidget* control, const QString& prefix) {
    // Scans every third pixel from (1,1), row by row; a control no more than one pixel wide or
    // high is never scanned and yields false.
    QWidget* window = control->window();
    for (int y = 1; y < control->height(); y += 3) {
        for (int x = 1; x < control->width(); x += 3) {
            const QPoint inWindow = control->mapTo(window, QPoint(x, y));
            QWidget* hit = window->childAt(inWindow);
            // Climbs past widgets without the layout prefix and past bare tab pages, and stops at
            // the control, at another named control (a covered point, skipped), or past the top
            // widget.
            while (hit && hit != control && (!hit->objectName().startsWith(prefix) || isTabPage(hit)))
                hit = hit->parentWidget();
            if (hit == control) {
                moveInWindow(window, inWindow);
                return true;
            }
        }
    }
    // No point reached the control: it is fully covered by other named controls, or too small to
    // scan.
    return false;
}

// The fixture with the window shown, so hit testing and visibility work; prepare is passed through
// to WindowFixture unchanged.
struct ShownWindow : WindowFixture {
    explicit ShownWindow(Layout layout, const std::function<void(const QString&)>& prepare = {})
        : WindowFixture(layout, prepare) {
        // All main tabs are enabled before showing, so bringForward can make any page current and
        // its controls can be hovered.
        auto* tabs = control(roles::主高级选择夹);
        for (int tab = 0; tab < tabs->count(); ++tab)
            tabs->setTabEnabled(tab, true);
        window->show();
    }
    QString hint() const { return control(roles::提示透明标签)->text(); }
    // The object-name prefix of the current layout, which moveOver uses to tell named controls
    // from their nameless inner widgets.
    QString prefix() const { return layoutPrefix(window->layout()); }
    // The hint after moving over the control; "×" stands for a line left unchanged.
    QString hintOver(roles::AnyRole role) {
        // "(missing)" and "(covered)" never match an expected text, so a failing comparison shows
        // why the hint could not be read.
        QWidget* target = control(role);
        if (!target)
            return QStringLiteral("(missing)");
        bringForward(target);
        // Priming before each move separates a control that leaves the line alone ("×") from one
        // that clears it (empty).
        window->showHint(QStringLiteral("×"));
        if (!moveOver(target, prefix()))
            return QStringLiteral("(covered)");
        return hint();
    }
    QWidget* templateButton() const { return control(roles::个人模板按钮); }
};

// Passed as the fixture's prepare callback with the settings file; it turns the template button to
// always shown, and a failed write fails the test.
void setTemplateButtonShown(const QString& file) { QVERIFY(app::Settings(file).setTemplateButtonShown(true)); }

}  // namespace

// Each slot with a _data partner runs once per layout through addLayouts.
class WindowHintsTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlShowsItsHint_data() { addLayouts(); }
    void everyControlShowsItsHint();
    void hintsFollowTheWindowState_data() { addLayouts(); }
    void hintsFollowTheWindowState();
    void repeatedMovesDoNotRedraw();
    void templateButtonOnDemand_data() { addLayouts(); }
    void templateButtonOnDemand();
    void templateButtonAlwaysShown();
    void folderHintClearedInLargeLayout();
};

void WindowHintsTest::everyControlShowsItsHint() {
    QFETCH(Layout, layout);
    // The template button always shown, so that it can be reached too.
    ShownWindow f(layout, setTemplateButtonShown);
    QList<std::pair<roles::AnyRole, QString>> expected;
    for (const HintRow& row : kHints)
        for (roles::AnyRole control : row.controls)
            expected.append({control, QString::fromUtf16(row.text)});
    // organBoxes is indexed by organ number minus one, so organ numbers start at 1; organs with no
    // diseases get no expected hint.
    for (const findings::OrganInfo& organ : findings::organs())
        if (!organ.diseases.empty())
            expected.append({roles::organBoxes[findings::number(organ.organ) - 1], kOrganHint});
    // Over the organ tab control the small layout shows the organ hint, while the large layout
    // clears the line.
    expected.append({roles::模板高级选择夹, layout == Layout::Small ? kOrganHint : QString()});
    QCOMPARE(expected.size(), 93);
    for (const auto& [role, text] : expected) {
        // The small-only rows must have no control at all in the large layout, so they are checked
        // for absence and skipped.
        if (layout == Layout::Large && kSmallOnly.contains(roleName(role))) {
            QVERIFY(!f.control(role));
            continue;
        }
        // The role name is prefixed on both sides so a failing comparison says which control
        // showed the wrong text.
        QCOMPARE(roleName(role) + u'=' + f.hintOver(role), roleName(role) + u'=' + text);
    }
    // The hint line itself lets the mouse through to the tab bar, which clears it.
    auto* line = f.control(roles::提示透明标签);
    f.window->showHint(QStringLiteral("×"));
    // Two pixels from the line's right edge at half its height, where the move falls through the
    // line to the tab bar.
    moveTo(line, QPoint(line->width() - 2, line->height() / 2));
    QCOMPARE(f.hint(), QString());
}

void WindowHintsTest::hintsFollowTheWindowState() {
    QFETCH(Layout, layout);
    ShownWindow f(layout);
    // Found by object name; each action in the menu whose text is 床号 is triggered, which changes
    // the address caption.
    auto* addressMenu = f.window->findChild<QMenu*>(QStringLiteral("地址标识右键"));
    QVERIFY(addressMenu);
    for (QAction* action : addressMenu->actions())
        if (action->text() == QStringLiteral("床号"))
            action->trigger();
    // Both address controls build their hint from the current caption, so the caption chosen in
    // the menu appears in the text.
    QCOMPARE(f.hintOver(roles::地址编辑框),
             QStringLiteral("右击<床号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。"));
    QCOMPARE(f.hintOver(roles::地址标签),
             QStringLiteral("右击<床号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。"));

    // The paper size is read when the hint is made, so changing the setting alone changes the
    // print buttons' text.
    QVERIFY(f.settings.setPaperA4(true));
    for (auto button : {roles::打印诊断报告按钮, roles::打印记录报告按钮})
        QCOMPARE(f.hintOver(button), QStringLiteral("当前按A4纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。"));

    // The range spinner turns 关键字 → 诊断 → 描述.
    const QList<roles::AnyRole> rangeControls = {
        roles::关键字标签, roles::关键字编辑框, roles::排除字编辑框, roles::排除标签};
    // Keyed by the 关键字标签 caption, which names the current range; each list is in the order of
    // rangeControls.
    const QHash<QString, QStringList> byRange = {
        {QStringLiteral("关键字"),
         {QStringLiteral("当前搜索范围为全部项目，可点击调节钮切换搜索范围。"),
          QStringLiteral("搜索范围为全部项目，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("当前搜索范围为全部项目，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("搜索不含有后面关键字的报告单，当前搜索范围为全部项目。")}},
        {QStringLiteral("诊断"),
         {QStringLiteral("当前搜索范围为诊断内容，可点击调节钮切换搜索范围。"),
          QStringLiteral("搜索范围为诊断内容，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("当前搜索范围为诊断内容，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("搜索不含有后面关键字的报告单，当前搜索范围为诊断内容。")}},
        {QStringLiteral("描述"),
         {QStringLiteral("当前搜索范围为描述内容，可点击调节钮切换搜索范围。"),
          QStringLiteral("搜索范围为描述内容，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("当前搜索范围为描述内容，双击搜索内容输入框可清空其文字。"),
          QStringLiteral("搜索不含有后面关键字的报告单，当前搜索范围为描述内容。")}},
    };
    auto* spinner = f.control(roles::关键字调节器);
    auto* rangeCaption = f.control(roles::关键字标签);
    QSet<QString> seen;
    // Step 0 checks the start state; each later step turns the spinner once before the four
    // controls are hovered.
    for (int step = 0; step < 3; ++step) {
        if (step > 0)
            spinner->stepUp();
        const QStringList& texts = byRange[rangeCaption->text()];
        // Guards the table's shape; a caption missing from byRange yields an empty list and fails
        // here.
        QCOMPARE(texts.size(), rangeControls.size());
        seen.insert(rangeCaption->text());
        for (int i = 0; i < rangeControls.size(); ++i)
            QCOMPARE(f.hintOver(rangeControls[i]), texts[i]);
    }
    // Three distinct captions prove every step really changed the range.
    QCOMPARE(seen.size(), 3);
    // A caption naming no range leaves the line as it is.
    f.control(roles::关键字标签)->setText(QStringLiteral("其他"));
    for (roles::AnyRole role : rangeControls)
        QCOMPARE(f.hintOver(role), QStringLiteral("×"));
}

void WindowHintsTest::repeatedMovesDoNotRedraw() {
    ShownWindow f(Layout::Small);
    // The window must be exposed, or the hint line would receive no paint events to count.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* line = f.control(roles::提示透明标签);
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        // Counts paint events reaching the hint line; returning false lets each event go on to the
        // line as usual.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    line->installEventFilter(&counter);
    QWidget* liver = f.control(roles::肝脏选择框);
    // The liver box's page is brought forward and pending events run, so hit testing finds the box
    // laid out and shown.
    bringForward(liver);
    QApplication::processEvents();
    moveOver(liver, f.prefix());
    // Waits until setting the organ hint has painted the line once.
    QTRY_VERIFY(paints > 0);
    QCOMPARE(f.hint(), kOrganHint);
    // Lets any trailing paint from the first hint settle before the count is reset.
    QTest::qWait(50);
    paints = 0;
    // Seven moves at x = 2, 6, ..., 26 over the same box would each set the same text again; none
    // of them may repaint the line.
    for (int x = 2; x < 30; x += 4)
        moveTo(liver, QPoint(x, liver->height() / 2));
    QApplication::processEvents();
    QTest::qWait(20);
    QCOMPARE(paints, 0);
}

void WindowHintsTest::templateButtonOnDemand() {
    QFETCH(Layout, layout);
    ShownWindow f(layout);
    f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::DiagnosisTab);
    auto* caption = f.control(roles::超声所见透明标签);
    // The caption's x position at which the template button appears, per layout; x = threshold - 1
    // must still show the caption's own hint.
    const int threshold = layout == Layout::Small ? 438 : 570;
    QVERIFY(!f.templateButton()->isVisible());
    moveTo(caption, QPoint(threshold - 1, 5));
    QVERIFY(!f.templateButton()->isVisible());
    QCOMPARE(f.hint(), kClearDescriptionHint);
    moveTo(caption, QPoint(threshold, 5));
    QVERIFY(f.templateButton()->isVisible());
    QCOMPARE(f.hint(), kTemplateButtonHint);
    // Back to the left part of the caption, into the description box, the picture, the
    // frame and the tab bar: each hides it again.
    const roles::AnyRole hiding[] = {
        roles::超声所见透明标签, roles::超声所见编辑框, roles::诊断画板, roles::诊断分组框, roles::主高级选择夹};
    // Before each hovered role the button is shown again at the threshold, so each role is checked
    // on its own for hiding it.
    for (roles::AnyRole role : hiding) {
        moveTo(caption, QPoint(threshold, 5));
        QVERIFY(f.templateButton()->isVisible());
        f.hintOver(role);
        QVERIFY2(!f.templateButton()->isVisible(), qPrintable(roleName(role)));
    }
    // The tab bar hides it only while the diagnosis page is current.
    moveTo(caption, QPoint(threshold, 5));
    auto* tabs = f.control(roles::主高级选择夹);
    // With the records page current the button's page is not shown, so isVisible would be false
    // anyway; isHidden checks that the tab bar did not hide it.
    tabs->setCurrentIndex(MainWindow::RecordsTab);
    QVERIFY(moveOver(tabs, f.prefix()));
    QVERIFY(!f.templateButton()->isHidden());
}

void WindowHintsTest::templateButtonAlwaysShown() {
    ShownWindow f(Layout::Large, setTemplateButtonShown);
    f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::DiagnosisTab);
    // With the setting on, the button is visible before any move.
    QVERIFY(f.templateButton()->isVisible());
    // x = 100 lies left of both thresholds, where the on-demand button would be hidden.
    moveTo(f.control(roles::超声所见透明标签), QPoint(100, 5));
    QCOMPARE(f.hint(), kClearDescriptionHint);
    for (roles::AnyRole role :
         std::initializer_list<roles::AnyRole>{roles::超声所见编辑框, roles::诊断画板, roles::诊断分组框})
        f.hintOver(role);
    // None of the moves that hide the on-demand button hide it when it is always shown.
    QVERIFY(f.templateButton()->isVisible());
    QCOMPARE(f.hintOver(roles::个人模板按钮), kTemplateButtonHint);
}

void WindowHintsTest::folderHintClearedInLargeLayout() {
    ShownWindow f(Layout::Large);
    auto* folderLine = f.control(roles::模板夹提示透明标签);
    auto* organTabs = f.control(roles::模板高级选择夹);
    auto* mainTabs = f.control(roles::主高级选择夹);
    mainTabs->setCurrentIndex(MainWindow::DiagnosisTab);
    // The organ tab control clears it only while the folder page is current.
    organTabs->setCurrentIndex(0);
    // The folder line is primed directly, because this test does not read the main hint line.
    folderLine->setText(QStringLiteral("×"));
    moveOver(organTabs, f.prefix());
    // With page 0 of the organ tabs current, the move leaves the folder line as it was.
    QCOMPARE(folderLine->text(), QStringLiteral("×"));
    organTabs->setCurrentIndex(1);
    moveOver(organTabs, f.prefix());
    QCOMPARE(folderLine->text(), QString());
    // The main tab control clears it while the diagnosis page is current.
    folderLine->setText(QStringLiteral("×"));
    // With the records page current, moving over the main tabs leaves the folder line unchanged.
    mainTabs->setCurrentIndex(MainWindow::RecordsTab);
    moveOver(mainTabs, f.prefix());
    QCOMPARE(folderLine->text(), QStringLiteral("×"));
    mainTabs->setCurrentIndex(MainWindow::DiagnosisTab);
    moveOver(mainTabs, f.prefix());
    QCOMPARE(folderLine->text(), QString());
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the test class with Q_OBJECT is declared in this file.
QTEST_MAIN(WindowHintsTest)
#include "test_window_hints.moc"
