/*
 * Drives the findings-panel binder on a bare generated form of either layout, with no main window
 * around it. Each test builds a Panel, which shows the form on the diagnosis tab and binds a
 * FindingsPanelView to a fresh FindingsPanel state, then acts through real widgets. Right presses
 * on organ boxes open the disease pick list, ticks in the list change the state's selection, and
 * the panel's buttons confirm, clear or paste generated text. Checks read both the widgets
 * (visibility, geometry, tick, caption colour) and the state itself, so a binding that drifts from
 * the state fails either way.
 */
#include "conclusion/conclusion.h"
#include "conclusion/remarks.h"
#include "findings/description.h"
#include "test_findings_panel_form.h"
#include "ui/findings/findings_panel_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace lumeso;
using namespace lumeso::ui;
using findings::Organ;

namespace {

// Converts UTF-8 literals so the Chinese expected texts compare exactly as written.
QString s(const char* text) { return QString::fromUtf8(text); }

// A shown form of one layout with the panel bound to a fresh state.
struct Panel {
    // Members are built in declaration order, so form and state exist before view binds to them;
    // the report-type lambda captures this and reads reportType on each call, so a later change to
    // that member would be seen.
    explicit Panel(Layout layout, findings::ReportType type = findings::ReportType::Colour)
        : layout(layout), root(makeForm(layout)), form(root.get(), layout), reportType(type),
          view(form, state, [this] { return reportType; }) {
        control(roles::主高级选择夹)->setCurrentIndex(1);  // the diagnosis tab
        // The window is shown before any test acts, because the isVisible checks the tests make
        // only hold on a shown window.
        root->show();
        // A failing wait returns from the constructor early and marks the running test failed.
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }
    template <typename T>
    T* control(roles::Role<T> role) const {
        return form.find(role);
    }
    QCheckBox* box(Organ organ) const { return view.organBox(organ); }
    QListWidget* list() const { return control(roles::疾病选择列表框); }
    QFrame* frame() const { return control(roles::疾病选择外形框); }
    // A press with the right button, with no release, is what opens the pick list in these tests.
    void rightClick(Organ organ) const { QTest::mousePress(box(organ), Qt::RightButton); }
    void setEntry(int row, bool on) const { list()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    void click(roles::Role<QPushButton> role) const { control(role)->click(); }
    QString text(roles::Role<QPlainTextEdit> role) const { return control(role)->toPlainText(); }
    // Pure blue in the box's palette marks an organ with picks, or a ticked effusion box; any
    // other colour counts as not blue.
    bool blue(Organ organ) const { return box(organ)->palette().color(QPalette::WindowText) == QColor(0, 0, 255); }

    Layout layout;
    std::unique_ptr<QWidget> root;
    Form form;
    findings::ReportType reportType;
    findings::FindingsPanel state;
    FindingsPanelView view;
};

// The generators' text may break lines with CR LF while the editors hand back LF, so expected
// texts are normalised before comparing.
QString editorText(QString text) { return text.replace(s("\r\n"), s("\n")); }

}  // namespace

class FindingsPanelViewTest : public QObject {
    Q_OBJECT
private slots:
    void pickListRisesOverTheRightClickedBox_data();
    void pickListRisesOverTheRightClickedBox();
    void picksColourTheBoxAndConfirmTicksIt();
    void anotherOrganCannotOpenWhileAListIsOpen();
    void organPagesDoNotTurnWhileTheListIsOpen();
    void exclusionClosesTheListAndBlackensTheOthers();
    void clearButtonsReachTheState();
    void quickButtonsAppendOncePerClickAndRemarksReplace();
};

// Each row gives the organ and where the list frame should sit relative to its box: the frame's
// left edge leftShift pixels from the box's left, and its bottom bottomBelowTop pixels below the
// box's top. For the small liver the frame starts 10 pixels left of the box and ends 5 pixels
// below its top; the ascites row expects no list, so its offsets go unused.
void FindingsPanelViewTest::pickListRisesOverTheRightClickedBox_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Organ>("organ");
    QTest::addColumn<int>("leftShift");
    QTest::addColumn<int>("bottomBelowTop");
    QTest::newRow("small liver") << Layout::Small << Organ::liver << -10 << 5;
    QTest::newRow("small ascites page 1 has no list") << Layout::Small << Organ::ascites << 0 << 0;
    QTest::newRow("small left testis, page 1") << Layout::Small << Organ::left_testis << -10 << 5;
    QTest::newRow("large body surface") << Layout::Large << Organ::body_surface << 0 << 4;
}

void FindingsPanelViewTest::pickListRisesOverTheRightClickedBox() {
    QFETCH(Layout, layout);
    QFETCH(Organ, organ);
    QFETCH(int, leftShift);
    QFETCH(int, bottomBelowTop);
    Panel panel(layout);
    // Organs on the small layout's second organ page need that page turned first, so their box is
    // shown when it is pressed.
    if (findings::info(organ).smallPage == 1 && layout == Layout::Small)
        panel.control(roles::模板高级选择夹)->setCurrentIndex(1);
    panel.rightClick(organ);
    // An organ without diseases opens no list and leaves its box unticked.
    if (findings::info(organ).diseases.empty()) {
        QVERIFY(panel.frame()->isHidden());
        QVERIFY(!panel.box(organ)->isChecked());
        return;
    }
    QVERIFY(panel.frame()->isVisible());
    QVERIFY(!panel.box(organ)->isChecked());  // a right click does not tick
    // The box's corner is mapped into the frame's parent, the coordinate system of the frame's own
    // x and y, so the offsets compare directly.
    const QPoint boxTopLeft = panel.box(organ)->mapTo(panel.frame()->parentWidget(), QPoint(0, 0));
    QCOMPARE(panel.frame()->x(), boxTopLeft.x() + leftShift);
    QCOMPARE(panel.frame()->y() + panel.frame()->height(), boxTopLeft.y() + bottomBelowTop);
    QCOMPARE(panel.list()->count(), static_cast<int>(findings::info(organ).diseases.size()));
    // The frame is drawn over the organ boxes, not under them.
    QWidget* top = panel.frame()->parentWidget()->childAt(panel.frame()->geometry().center());
    // childAt returns the topmost widget at the frame's centre, which must be the frame or one of
    // its children such as the list.
    QVERIFY(top == panel.frame() || panel.frame()->isAncestorOf(top));
}

// Liver: 脂肪肝 (b) and 肝囊肿 (e) ticked, 脂肪肝 unticked again; the caption stays blue and
// the confirmation ticks the box. Re-opening shows exactly the picks.
void FindingsPanelViewTest::picksColourTheBoxAndConfirmTicksIt() {
    Panel panel(Layout::Small);
    panel.rightClick(Organ::liver);
    QVERIFY(!panel.blue(Organ::liver));
    // The selection holds codes, not rows: ticking then unticking row 1 leaves only row 4's code.
    panel.setEntry(1, true);
    panel.setEntry(4, true);
    panel.setEntry(1, false);
    QCOMPARE(panel.state.selection().codes(Organ::liver), s("e"));
    QVERIFY(panel.blue(Organ::liver));
    // Picks alone colour the caption but leave the box unticked until the confirmation.
    QVERIFY(!panel.box(Organ::liver)->isChecked());
    panel.click(roles::确认并退出按钮);
    QVERIFY(panel.frame()->isHidden());
    QVERIFY(panel.box(Organ::liver)->isChecked());
    QVERIFY(panel.blue(Organ::liver));
    panel.rightClick(Organ::liver);
    // Re-opening rebuilds the ticks from the state, so only row 4 comes back checked.
    for (int row = 0; row < panel.list()->count(); ++row)
        QCOMPARE(panel.list()->item(row)->checkState() == Qt::Checked, row == 4);
    // Unticking the box drops the picks; the list stays open with nothing ticked.
    panel.box(Organ::liver)->click();
    QVERIFY(panel.frame()->isVisible());
    QCOMPARE(panel.list()->item(4)->checkState(), Qt::Unchecked);
    QVERIFY(!panel.blue(Organ::liver));
    // An empty selection confirms nothing.
    panel.click(roles::确认并退出按钮);
    QVERIFY(!panel.box(Organ::liver)->isChecked());
    // The full-width dash survives into the list.
    panel.rightClick(Organ::mid_late_pregnancy);
    QCOMPARE(panel.list()->item(13)->text(), s("Dandy－Walker综合征"));
}

void FindingsPanelViewTest::anotherOrganCannotOpenWhileAListIsOpen() {
    Panel panel(Layout::Large);
    panel.rightClick(Organ::liver);
    const QPoint placed = panel.frame()->pos();
    // The second right press is ignored: the open list keeps liver as its organ, its 25 entries
    // and its place, and the heart box stays unticked.
    panel.rightClick(Organ::heart);
    QCOMPARE(panel.state.pickListOrgan(), std::optional<Organ>(Organ::liver));
    QCOMPARE(panel.list()->count(), 25);
    QCOMPARE(panel.frame()->pos(), placed);
    QVERIFY(!panel.box(Organ::heart)->isChecked());
}

void FindingsPanelViewTest::organPagesDoNotTurnWhileTheListIsOpen() {
    Panel panel(Layout::Small);
    auto* pages = panel.control(roles::模板高级选择夹);
    QCOMPARE(pages->currentIndex(), 0);
    panel.rightClick(Organ::liver);
    // While the list is open the page button does nothing; after confirmation the same button
    // turns to page 1, and later 图形按钮2 turns back to page 0.
    panel.control(roles::图形按钮1)->click();
    QCOMPARE(pages->currentIndex(), 0);
    panel.click(roles::确认并退出按钮);
    panel.control(roles::图形按钮1)->click();
    QCOMPARE(pages->currentIndex(), 1);
    panel.rightClick(Organ::carotid);
    panel.control(roles::图形按钮2)->click();
    QCOMPARE(pages->currentIndex(), 1);
    // 清空所有项按钮 clears the picks but keeps the list open, so the page stays blocked until the
    // confirmation closes it.
    panel.click(roles::清空所有项按钮);
    QVERIFY(panel.frame()->isVisible());
    panel.click(roles::确认并退出按钮);
    panel.control(roles::图形按钮2)->click();
    QCOMPARE(pages->currentIndex(), 0);
}

void FindingsPanelViewTest::exclusionClosesTheListAndBlackensTheOthers() {
    Panel panel(Layout::Small);
    panel.rightClick(Organ::uterus);
    panel.setEntry(0, true);
    panel.click(roles::确认并退出按钮);
    panel.rightClick(Organ::uterus);
    QVERIFY(panel.blue(Organ::uterus));
    // Ticking early_pregnancy excludes uterus: the open uterus list closes, the uterus box is
    // unticked and its caption loses the blue.
    panel.box(Organ::early_pregnancy)->click();
    QVERIFY(panel.frame()->isHidden());
    QVERIFY(!panel.box(Organ::uterus)->isChecked());
    QVERIFY(!panel.blue(Organ::uterus));
    QVERIFY(panel.box(Organ::early_pregnancy)->isChecked());
    // The effusion boxes turn blue when ticked; ovulation unticks both adnexa.
    panel.box(Organ::ascites)->click();
    QVERIFY(panel.blue(Organ::ascites));
    panel.box(Organ::right_adnexa)->click();
    panel.box(Organ::ovulation)->click();
    QVERIFY(!panel.box(Organ::right_adnexa)->isChecked());
    QVERIFY(panel.box(Organ::ovulation)->isChecked());
}

void FindingsPanelViewTest::clearButtonsReachTheState() {
    Panel panel(Layout::Large);
    panel.box(Organ::heart)->click();
    panel.box(Organ::pleural_effusion)->click();
    panel.rightClick(Organ::spleen);
    panel.setEntry(0, true);
    // 清空所有项按钮 empties only the open organ's picks and leaves its list open, so row 2 can still be
    // ticked; 清空选择按钮 then closes the list and unticks every box, heart and pleural_effusion
    // included.
    panel.click(roles::清空所有项按钮);
    QVERIFY(panel.state.selection().codes(Organ::spleen).isEmpty());
    QVERIFY(!panel.blue(Organ::spleen));
    panel.setEntry(2, true);
    panel.click(roles::清空选择按钮);
    QVERIFY(panel.frame()->isHidden());
    for (const findings::OrganInfo& organ : findings::organs()) {
        QVERIFY(!panel.box(organ.organ)->isChecked());
        QVERIFY(!panel.blue(organ.organ));
    }
    // A list opens again after the clearing closed it.
    panel.rightClick(Organ::spleen);
    QVERIFY(panel.frame()->isVisible());
}

void FindingsPanelViewTest::quickButtonsAppendOncePerClickAndRemarksReplace() {
    // The BMode report type reaches the view only through the Panel's lambda; the expected
    // description is generated with the same type.
    Panel panel(Layout::Small, findings::ReportType::BMode);
    panel.box(Organ::liver)->click();
    panel.rightClick(Organ::right_kidney);
    panel.setEntry(6, true);
    panel.click(roles::确认并退出按钮);
    panel.box(Organ::early_mid_pregnancy)->click();
    // The expected texts come from the state's own selection, taken after every pick is made.
    const QString description =
        editorText(findings::generateDescription(panel.state.selection(), findings::ReportType::BMode));
    const QString conclusion = editorText(conclusion::generateConclusion(panel.state.selection()));
    QVERIFY(!description.isEmpty() && !conclusion.isEmpty());
    panel.control(roles::超声所见编辑框)->setPlainText(s("已有"));
    // The second click of a double click is ignored; a click after the interval appends again.
    const int doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    panel.click(roles::快速描述按钮);
    panel.click(roles::快速描述按钮);
    // The description is appended after what the box already holds, once for the two quick clicks.
    QCOMPARE(panel.text(roles::超声所见编辑框), s("已有") + description);
    panel.click(roles::快速结论按钮);
    panel.click(roles::快速结论按钮);
    // The conclusion box started empty, so after the ignored second click it holds a single copy.
    QCOMPARE(panel.text(roles::超声提示编辑框), conclusion);
    QTest::qWait(doubleClickInterval + 50);
    panel.click(roles::快速描述按钮);
    panel.click(roles::快速结论按钮);
    QCOMPARE(panel.text(roles::超声所见编辑框), s("已有") + description + description);
    QCOMPARE(panel.text(roles::超声提示编辑框), conclusion + conclusion);
    panel.control(roles::备注编辑框)->setPlainText(s("旧备注"));
    panel.click(roles::快速备注按钮);
    panel.click(roles::快速备注按钮);
    // Remarks are replaced rather than appended: the old text is gone and the box holds just
    // quickRemarks of the selection.
    QCOMPARE(panel.text(roles::备注编辑框), conclusion::quickRemarks(panel.state.selection()));
    QVERIFY(panel.text(roles::备注编辑框).startsWith(s("胎方位")));
    // Nothing ticked: the description box stays as it was.
    panel.click(roles::清空选择按钮);
    QTest::qWait(doubleClickInterval + 50);
    panel.click(roles::快速描述按钮);
    // With nothing ticked the quick description adds nothing, even though the interval has passed.
    QCOMPARE(panel.text(roles::超声所见编辑框), s("已有") + description + description);
}

QTEST_MAIN(FindingsPanelViewTest)
#include "test_findings_panel_view.moc"
