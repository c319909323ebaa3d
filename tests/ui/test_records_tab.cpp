/*
 * Exercises the records tab end to end: the tree of year, month and exam nodes read from an exam
 * store, the read-only record view that a click fills, the tree's menu for counting and deleting,
 * and the record search. Each test builds a RecordsTab, which opens a fresh store, archives five
 * exams, builds the view over the form, makes page 2 of the main tab widget current, shows the
 * window and loads the tree. Tests then drive the tree by mouse, keys, menu actions or direct view
 * calls. They compare the model, the stored rows, the record fields and the notices collected by
 * the scripted dialogs, whose answerYes decides each confirmation.
 */
#include "../records/records_fixture.h"
#include "records/exam_store.h"
#include "test_findings_panel_form.h"
#include "ui/records/records_tab_view.h"
#include "ui/records/search_view.h"
#include "window_fixture.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::s;

namespace {

// Rows of the standard table, as archiving files them:
// 0 2024年, 1 3月, 2 1—张三, 3 1—王五, 4 12—李四, 5 4月, 6 5—赵六, 7 2025年, 8 1月, 9 2—钱七.
enum Item { Year2024, March, Zhang, Wang, Li, April, Zhao, Year2025, January, Qian };

// Members are built in declaration order, so root exists before form wraps root.get(). view is
// declared last, so it is destroyed first, before the form, dialogs and store it was given.
struct RecordsTab {
    explicit RecordsTab(Layout layout = Layout::Small)
        : layout(layout), root(makeForm(layout)), form(root.get(), layout) {
        // The store must be created and opened before anything is archived; a failing QVERIFY here
        // returns from the constructor.
        QVERIFY(fixture.createAndOpen());
        // Five exams in time order give two years, three months and five exams, the ten rows of
        // Item; each exam is filed as day—name, so 2024-03-12 becomes 12—李四.
        for (const auto& [when, name, sex] : {std::tuple{"2024-03-01 08:00:00", "张三", "男"},
                                              {"2024-03-01 09:00:00", "王五", "男"},
                                              {"2024-03-12 10:00:00", "李四", "女"},
                                              {"2024-04-05 11:00:00", "赵六", "女"},
                                              {"2025-01-02 12:00:00", "钱七", "男"}})
            QVERIFY(fixture.store.archive(examOn(s(when), s(name), s(sex))));
        view = std::make_unique<RecordsTabView>(form, fixture.store, dialogs);
        // Page 2 of the main tab widget is made current before the window is shown, so the tree is
        // laid out on screen when click() asks for visual rectangles.
        control(roles::主高级选择夹)->setCurrentIndex(2);
        root->show();
        // Mouse clicks and visualRect need a window that is really on screen; the loop waits for
        // that before the tree is loaded.
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        view->loadTree();
    }
    template <typename T>
    T* control(roles::Role<T> role) const {
        return form.find(role);
    }
    QTreeView* tree() const { return view->tree(); }
    QString shownName() const { return control(roles::记录姓名编辑框)->text(); }
    // Sends a real left click to the item's centre, the path that shows a record, unlike
    // selectItem or key presses.
    void click(int item) const {
        // fetchIndexOf reads a month's exams when they are not yet loaded, where indexOf gives an
        // invalid index, so any item can be clicked.
        const QModelIndex index = view->model().fetchIndexOf(item);
        // Scrolling first keeps the centre of visualRect inside the viewport, where the click
        // lands.
        tree()->scrollTo(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(index).center());
    }
    // Hidden actions are skipped and separators become "-", so one list describes the menu of each
    // node kind.
    QStringList visibleMenuItems() const {
        QStringList texts;
        for (QAction* action : view->treeMenu()->actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? s("-") : action->text());
        return texts;
    }
    // Triggers every action whose text matches, hidden or not, without opening the menu; the node
    // to act on must already be selected.
    void trigger(const char* menuItem) const {
        for (QAction* action : view->treeMenu()->actions())
            if (action->text() == s(menuItem))
                action->trigger();
    }
    QTreeWidget* results() const { return control(roles::搜索结果超级列表框); }

    Layout layout;
    StoreFixture fixture;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> root;
    Form form;
    // Built only after the store holds the five exams and the form exists, since it is given both.
    std::unique_ptr<RecordsTabView> view;
};

}  // namespace

class RecordsTabTest : public QObject {
    Q_OBJECT
private slots:
    void loadsYearsAndMonthsWithTheNewestMonthOpen();
    void onlyAMouseClickShowsARecord();
    void expandingIsWrittenAndCollapsingTheShownExamsNodeEmptiesTheView();
    void menuItemsFollowTheNodeKind();
    void menuSnapsToThirtyPixelRows();
    void countsAreShownInANotice();
    void deletionsSelectTheNextItem();
    void deletionRefusedByAReadOnlyStoreSaysWhy();
    void shownExamIsHeldByIdentity();
    void monthDeletionAskedFirst();
    void archivedExamJoinsTheTreeSelectedAndShown();
    void recordViewAddressRowCopiesTheExamForm();
    void searchRefusalsAndBoxes();
    void searchStoppedHalfWayKeepsItsLines();
    void searchReadingEveryRowTellsHowFarItGot();
    void choosingAResultSelectsExpandsAndShows();
};

void RecordsTabTest::loadsYearsAndMonthsWithTheNewestMonthOpen() {
    RecordsTab tab;
    RecordTreeModel& model = tab.view->model();
    // Ten items are known, but only the two years stand at the top level.
    QCOMPARE(model.itemCount(), 10);
    QCOMPARE(model.rowCount(), 2);
    // Loading selects nothing.
    QCOMPARE(tab.view->selectedItem(), -1);
    // The newest month is open, shown with the open pictures but not written as opened.
    QVERIFY(tab.tree()->isExpanded(model.indexOf(Year2025)));
    QVERIFY(tab.tree()->isExpanded(model.indexOf(January)));
    QCOMPARE(model.text(Qian), s("2—钱七"));
    // The model shows picture 6 for the open month while the stored row keeps 4, so opening the
    // newest month on load is not written back.
    QCOMPARE(model.picture(January), 6);
    QCOMPARE(tab.fixture.store.treeRow(January)->picture, 4);
    // Older months' exams are read when the month opens or one of them is asked for.
    QVERIFY(!tab.tree()->isExpanded(model.indexOf(Year2024)));
    // April's exam is not read yet: its index is invalid, yet April reports children with zero
    // rows until it is opened.
    QVERIFY(!model.indexOf(Zhao).isValid());
    QVERIFY(model.hasChildren(model.indexOf(April)));
    QCOMPARE(model.rowCount(model.indexOf(April)), 0);
    tab.tree()->expand(model.indexOf(Year2024));
    tab.tree()->expand(model.indexOf(March));
    // QTRY_COMPARE waits for March's three exams to be read after the expand.
    QTRY_COMPARE(model.rowCount(model.indexOf(March)), 3);
    QCOMPARE(model.text(Li), s("12—李四"));
    QCOMPARE(model.picture(Li), 2);
    QVERIFY(model.fetchIndexOf(Zhao).isValid());
    QCOMPARE(model.text(Zhao), s("5—赵六"));
    QCOMPARE(model.parentOf(Zhao), static_cast<int>(April));
    // Two year nodes of the same text stay two nodes, in storage order.
    writeRows(tab.fixture.store, {{-1, s("2024年"), 4}, {10, s("3月"), 4}, {11, s("7—孙八"), 0}});
    tab.view->loadTree();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.text(model.itemOf(model.index(2, 0))), s("2024年"));
    QCOMPARE(model.parentOf(12), 11);
    QCOMPARE(model.rowCount(model.indexOf(Year2024)), 2);
    // A row whose parent is not on the path of the row before it stands at the top level.
    writeRows(tab.fixture.store, {{5, s("9—错位"), 0}});
    tab.view->loadTree();
    QCOMPARE(model.parentOf(13), -1);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.itemCount(), 14);
}

void RecordsTabTest::onlyAMouseClickShowsARecord() {
    RecordsTab tab;
    QVERIFY(tab.control(roles::记录姓名编辑框)->isReadOnly());
    QVERIFY(tab.control(roles::记录描述编辑框)->isReadOnly());
    tab.click(Zhang);
    QCOMPARE(tab.shownName(), s("张三"));
    QCOMPARE(tab.view->shownExam(), tab.fixture.store.examUuid(Zhang));
    QCOMPARE(tab.control(roles::记录性别编辑框)->text(), s("男"));
    // Moving the selection with a key does not change the shown record; only a click does.
    QTest::keyClick(tab.tree(), Qt::Key_Down);
    QCOMPARE(tab.view->selectedItem(), static_cast<int>(Wang));
    QCOMPARE(tab.shownName(), s("张三"));
    tab.click(Li);
    QCOMPARE(tab.control(roles::记录性别编辑框)->text(), s("女"));
    // The date is set to something old so the next check proves that clicking a month resets it to
    // today.
    tab.control(roles::记录日期框)->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // A month node holds no exam: the fields empty and shownExam becomes empty.
    tab.click(March);
    QVERIFY(tab.shownName().isEmpty());
    QCOMPARE(tab.control(roles::记录日期框)->date(), QDate::currentDate());
    QCOMPARE(tab.view->shownExam(), std::nullopt);
}

void RecordsTabTest::expandingIsWrittenAndCollapsingTheShownExamsNodeEmptiesTheView() {
    RecordsTab tab;
    RecordTreeModel& model = tab.view->model();
    // Expanding a year writes the open picture 6 into its stored row as well as the model.
    tab.tree()->expand(model.indexOf(Year2024));
    QCOMPARE(tab.fixture.store.treeRow(Year2024)->picture, 6);
    QCOMPARE(model.picture(Year2024), 6);
    tab.click(Zhang);
    // Opening and closing 2025 leaves the record of 2024's exam shown; only collapsing the node
    // above the shown exam empties the view.
    tab.tree()->expand(model.indexOf(Year2025));
    tab.tree()->collapse(model.indexOf(Year2025));
    QCOMPARE(tab.shownName(), s("张三"));
    QCOMPARE(model.picture(Year2025), 4);
    tab.tree()->collapse(model.indexOf(Year2024));
    QVERIFY(tab.shownName().isEmpty());
    QCOMPARE(tab.fixture.store.treeRow(Year2024)->picture, 4);
    QCOMPARE(model.picture(Year2024), 4);
}

void RecordsTabTest::menuItemsFollowTheNodeKind() {
    RecordsTab tab;
    // With nothing selected openTreeMenu returns false and no menu opens.
    QVERIFY(!tab.view->openTreeMenu(QPoint(10, 10)));  // nothing selected, no menu
    const QList<std::pair<Item, QStringList>> cases = {
        {Zhang, {s("统计此日人数"), s("-"), s("删除此项")}},
        {March, {s("统计此月人数"), s("-"), s("删除此月全部记录")}},
        {Year2025, {s("统计此年人数"), s("-"), s("删除此年全部记录")}},
    };
    for (const auto& [item, expected] : cases) {
        tab.view->selectItem(item);
        QVERIFY(tab.view->openTreeMenu(tab.tree()->mapToGlobal(QPoint(20, 20))));
        QCOMPARE(tab.visibleMenuItems(), expected);
        tab.view->treeMenu()->hide();
    }
    // The menu shows the selected exam in the view; a right press does not select.
    tab.view->selectItem(Qian);
    tab.view->openTreeMenu(tab.tree()->mapToGlobal(QPoint(20, 20)));
    tab.view->treeMenu()->hide();
    QCOMPARE(tab.shownName(), s("钱七"));
    // Through the window, as a real right click arrives: the menu opens, the selection stays.
    const QPoint onYear = tab.tree()->viewport()->mapTo(
        tab.root.get(), tab.tree()->visualRect(tab.view->model().indexOf(Year2024)).center());
    QTest::mouseClick(tab.root->windowHandle(), Qt::RightButton, {}, onYear);
    QTRY_VERIFY(tab.view->treeMenu()->isVisible());
    // The right press over Year2024 leaves Qian selected, so the menu still offers the exam items.
    QCOMPARE(tab.view->selectedItem(), static_cast<int>(Qian));
    QCOMPARE(tab.visibleMenuItems(), QStringList({s("统计此日人数"), s("-"), s("删除此项")}));
    tab.view->treeMenu()->hide();
}

void RecordsTabTest::menuSnapsToThirtyPixelRows() {
    RecordsTab tab;
    // Snapping works on the distance d from the tree's top: the menu goes to floor(d / 30) * 30 +
    // 22. d = 0 or 29 gives 22, d = 65 gives 82, and d = -1 floors to -30, giving -8; x is kept.
    const int top = tab.tree()->mapToGlobal(QPoint(0, 0)).y();
    QCOMPARE(tab.view->treeMenuPosition(QPoint(50, top)), QPoint(50, top + 22));
    QCOMPARE(tab.view->treeMenuPosition(QPoint(50, top + 29)), QPoint(50, top + 22));
    QCOMPARE(tab.view->treeMenuPosition(QPoint(7, top + 65)), QPoint(7, top + 82));
    QCOMPARE(tab.view->treeMenuPosition(QPoint(7, top - 1)), QPoint(7, top - 8));
}

void RecordsTabTest::countsAreShownInANotice() {
    RecordsTab tab;
    // Counts follow the data: Zhang's day, 2024-03-01, holds two exams; Li's day one; March three;
    // 2024 four.
    const QList<std::tuple<Item, const char*, const char*>> cases = {
        {Zhang, "统计此日人数", "此日人数为：2"},
        {Li, "统计此日人数", "此日人数为：1"},
        {March, "统计此月人数", "此月人数为：3"},
        {Year2024, "统计此年人数", "此年人数为：4"},
    };
    for (const auto& [item, menuItem, message] : cases) {
        tab.view->selectItem(item);
        tab.trigger(menuItem);
        QCOMPARE(tab.dialogs.shown.constLast().title, s("提示"));
        QCOMPARE(tab.dialogs.lastText(), s(message));
    }
}

void RecordsTabTest::deletionRefusedByAReadOnlyStoreSaysWhy() {
    RecordsTab tab;
    // The store is reopened read-only at the same path, so the deletion below must be refused.
    tab.fixture.store.close();
    QCOMPARE(tab.fixture.store.open(tab.fixture.path, records::Access::ReadOnly), records::OpenError::None);
    tab.tree()->expandAll();
    tab.view->selectItem(Zhang);
    tab.trigger("删除此项");
    QCOMPARE(tab.dialogs.shown.constLast().title, s("提示"));
    QCOMPARE(tab.dialogs.lastText(), s("数据库是只读的，不能记录或删除。"));
    // Nothing went: the model, the item's text and the ten stored rows are unchanged.
    QCOMPARE(tab.view->model().itemCount(), 10);
    QCOMPARE(tab.view->model().text(Zhang), s("1—张三"));
    QCOMPARE(tab.fixture.store.rowCount(), 10);
}

void RecordsTabTest::deletionsSelectTheNextItem() {
    RecordsTab tab;
    RecordTreeModel& model = tab.view->model();
    // Every node is expanded so the item numbers below refer to loaded exams.
    tab.tree()->expandAll();
    // An exam with a later sibling: the sibling moves up into its place and is shown.
    tab.view->selectItem(Zhang);
    tab.trigger("删除此项");
    QCOMPARE(tab.dialogs.shown.constLast().title, s("询问"));  // the exam is named before it goes
    QCOMPARE(tab.dialogs.lastText(), s("此操作将会删除“1—张三”的检查记录，请问是否继续？"));
    // With Zhang gone the items are renumbered: Wang moves from 3 to 2, takes the selection and is
    // shown.
    QCOMPARE(model.itemCount(), 9);
    QCOMPARE(tab.view->selectedItem(), 2);
    QCOMPARE(model.text(2), s("1—王五"));
    QCOMPARE(tab.shownName(), s("王五"));
    // The only exam of April: its month is selected and the view emptied.
    tab.view->selectItem(5);
    QCOMPARE(model.text(5), s("5—赵六"));
    tab.trigger("删除此项");
    QCOMPARE(tab.view->selectedItem(), 4);
    QCOMPARE(model.text(4), s("4月"));
    QVERIFY(tab.shownName().isEmpty());
    // Items stay in step with the table after renumbering.
    const QList<records::TreeRow> rows = tab.fixture.store.treeRows();
    QCOMPARE(model.itemCount(), rows.size());
    for (const records::TreeRow& row : rows) {
        QCOMPARE(model.text(row.index), row.text);
        QCOMPARE(model.parentOf(row.index), row.parent);
    }
    // Deleting both years empties the table: nothing is selected.
    tab.view->selectItem(5);
    tab.trigger("删除此年全部记录");
    tab.view->selectItem(0);
    tab.trigger("删除此年全部记录");
    QCOMPARE(model.itemCount(), 0);
    QCOMPARE(tab.view->selectedItem(), -1);
    QVERIFY(tab.shownName().isEmpty());
}

void RecordsTabTest::shownExamIsHeldByIdentity() {
    RecordsTab tab;
    records::ExamStore& store = tab.fixture.store;
    tab.tree()->expandAll();
    tab.click(Li);
    // Exams are held by their store uuid, which survives the renumbering that deletions cause.
    const std::optional<QString> li = store.examUuid(Li);
    const std::optional<QString> zhao = store.examUuid(Zhao);
    QVERIFY(li && zhao);
    QCOMPARE(tab.view->shownExam(), li);
    // 张三 goes: 王五 moves up into its place, is selected and shown.
    const std::optional<QString> wang = store.examUuid(Wang);
    tab.view->selectItem(Zhang);
    tab.trigger("删除此项");
    QCOMPARE(tab.shownName(), s("王五"));
    QCOMPARE(tab.view->shownExam(), wang);
    // The tree loaded again: the view finds its exam where it stands now, or empties itself
    // once the exam is gone.
    tab.click(*store.indexOfExam(*li));
    // The store is changed behind the view; after loadTree the view must find Li by uuid where it
    // now stands.
    QVERIFY(store.deleteSubtree(*store.indexOfExam(*wang)));
    tab.view->loadTree();
    QCOMPARE(tab.view->shownExam(), li);
    QCOMPARE(tab.shownName(), s("李四"));
    // Once Li's exam is deleted from the store, reloading finds nothing to show and empties the
    // view.
    QVERIFY(store.deleteSubtree(*store.indexOfExam(*li)));
    tab.view->loadTree();
    QCOMPARE(tab.view->shownExam(), std::nullopt);
    QVERIFY(tab.shownName().isEmpty());
    // Clicking a year or month node empties the view: it holds no exam.
    tab.click(*store.indexOfExam(*zhao));
    QCOMPARE(tab.shownName(), s("赵六"));
    tab.click(Year2024);
    QCOMPARE(tab.view->shownExam(), std::nullopt);
}

void RecordsTabTest::monthDeletionAskedFirst() {
    RecordsTab tab;
    tab.tree()->expandAll();
    // With answerYes false the question is refused, so exactly one dialog appears and all ten
    // items remain.
    tab.dialogs.answerYes = false;
    tab.view->selectItem(March);
    tab.trigger("删除此月全部记录");
    QCOMPARE(tab.dialogs.shown.size(), 1);
    QCOMPARE(tab.dialogs.shown[0].title, s("询问"));
    QCOMPARE(tab.dialogs.lastText(), s("此操作将会删除此月全部记录，请问是否继续？"));
    QCOMPARE(tab.view->model().itemCount(), 10);
    tab.dialogs.answerYes = true;
    // March and its three exams go, 10 - 4 = 6 items remain, and April, now item 1, is selected.
    tab.trigger("删除此月全部记录");
    // Year 0, April (now 1), 赵六 (2): the next sibling moved into place.
    QCOMPARE(tab.view->model().itemCount(), 6);
    QCOMPARE(tab.view->selectedItem(), 1);
    QCOMPARE(tab.view->model().text(1), s("4月"));
    // Year 0 stays expanded after its month is deleted.
    QVERIFY(tab.tree()->isExpanded(tab.view->model().indexOf(0)));
}

void RecordsTabTest::archivedExamJoinsTheTreeSelectedAndShown() {
    // Both layouts must place the record view's address row alike.
    for (Layout layout : {Layout::Small, Layout::Large}) {
        RecordsTab tab(layout);
        records::ExamForm exam = examOn(s("2025-02-03 08:30:00"), s("周九"), s("女"));
        exam.addressLabel = s("部位");
        exam.address = s("左上腹");
        // A February exam under 2025 adds a new month, item 10, and the exam, item 11, giving 12
        // items and the text 3—周九.
        const std::optional<int> index = tab.fixture.store.archive(exam);
        QVERIFY(index);
        tab.view->addArchived(*index);
        QCOMPARE(tab.view->model().itemCount(), 12);
        QCOMPARE(tab.view->model().text(*index), s("3—周九"));
        QCOMPARE(tab.view->model().parentOf(*index), 10);
        QCOMPARE(tab.view->selectedItem(), *index);
        QCOMPARE(tab.shownName(), s("周九"));
        auto* label = tab.control(roles::记录地址标签);
        auto* address = tab.control(roles::记录地址编辑框);
        QCOMPARE(label->text(), s("部位"));
        // A two-character label is 26 wide and the address box starts right after it.
        QCOMPARE(label->width(), 26);
        QCOMPARE(address->x(), label->x() + 26);
        QCOMPARE(address->text(), s("左上腹"));
        if (layout == Layout::Large)
            QCOMPARE(address->width(), 106);
        else
            QCOMPARE(tab.control(roles::记录科室编辑框)->width(), 82);
    }
}

// The record view's address row stands where the exam form's does, shifted as far right as
// its label stands from the exam form's label; the small layout's address box keeps its width.
void RecordsTabTest::recordViewAddressRowCopiesTheExamForm() {
    for (Layout layout : {Layout::Small, Layout::Large}) {
        RecordsTab tab(layout);
        records::ExamForm exam = examOn(s("2025-02-03 08:30:00"), s("周九"), s("女"));
        exam.addressLabel = s("住院号");
        const std::optional<int> index = tab.fixture.store.archive(exam);
        QVERIFY(index);
        tab.view->addArchived(*index);
        // shift is how far the record view's address label stands right of the exam form's.
        const int shift = tab.control(roles::记录地址标签)->x() - tab.control(roles::地址标签)->x();
        auto* address = tab.control(roles::记录地址编辑框);
        QCOMPARE(tab.control(roles::记录地址标签)->width(), 36);
        // In the small layout the box runs from shift + 292 for 94 pixels, so its right edge,
        // shift + 385, lies before the department label at shift + 388.
        QCOMPARE(address->x(), shift + (layout == Layout::Small ? 292 : 361));
        if (layout == Layout::Small) {
            QCOMPARE(tab.control(roles::记录科室标签)->x(), shift + 388);
            QCOMPARE(tab.control(roles::记录科室编辑框)->geometry(), QRect(shift + 414, 6, 72, 24));
            QCOMPARE(address->width(), 94);  // the form's own
            QVERIFY(address->geometry().right() < tab.control(roles::记录科室标签)->x());
        } else {
            QCOMPARE(address->width(), 96);
        }
    }
}

void RecordsTabTest::searchRefusalsAndBoxes() {
    RecordsTab tab;
    const std::pair<roles::Role<QLabel>, const char*> captions[] = {{roles::搜姓名标签, "患者姓名"},
                                                                    {roles::开单人标签, "送检医师"},
                                                                    {roles::报告人标签, "检查医师"},
                                                                    {roles::排除标签, "不含"}};
    // Each search label must carry its caption.
    for (const auto& [role, caption] : captions)
        QCOMPARE(tab.control(role)->text(), s(caption));
    // An empty search is refused with a notice.
    tab.control(roles::搜索按钮)->click();
    QCOMPARE(tab.dialogs.shown.constLast().title, s("提示"));
    QCOMPARE(tab.dialogs.lastText(), s("您还没有输入要搜索的内容呢~"));
    tab.control(roles::关键字编辑框)->setText(s("肝囊肿"));
    // The excluded text overlaps the keyword, so the search is refused with an error, the
    // exclusion box is emptied and no search starts.
    tab.control(roles::排除字编辑框)->setText(s("囊"));
    tab.control(roles::搜索按钮)->click();
    QCOMPARE(tab.dialogs.shown.constLast().title, s("错误"));
    QCOMPARE(tab.dialogs.lastText(), s("排除字与搜索内容有重叠！"));
    QVERIFY(tab.control(roles::排除字编辑框)->text().isEmpty());
    QVERIFY(!tab.view->search().running());
    // A double click empties the keyword box.
    QTest::mouseDClick(tab.control(roles::关键字编辑框), Qt::LeftButton);
    QVERIFY(tab.control(roles::关键字编辑框)->text().isEmpty());
    // The spinner turns the scope: up 关键字 → 描述, down back, down again → 诊断.
    auto* spinner = tab.control(roles::关键字调节器);
    auto* scope = tab.control(roles::关键字标签);
    QCOMPARE(scope->text(), s("关键字"));
    spinner->stepUp();
    QCOMPARE(scope->text(), s("描述"));
    spinner->stepDown();
    spinner->stepDown();
    QCOMPARE(scope->text(), s("诊断"));
    // Two steps up from 诊断 pass 关键字 and reach 描述 again.
    spinner->stepUp();
    spinner->stepUp();
    QCOMPARE(scope->text(), s("描述"));
}

void RecordsTabTest::searchStoppedHalfWayKeepsItsLines() {
    RecordsTab tab;
    QList<RawRow> rows{{-1, s("2026年"), 4}, {10, s("1月"), 4}};
    // 3000 exams are written in one transaction under a new year and month, enough that a search
    // is still running when it is stopped.
    for (int i = 0; i < 3000; ++i)
        rows.append({11, s("%1—病人").arg(i % 28 + 1), i % 2 == 0 ? 0 : 2});
    QSqlDatabase database = tab.fixture.store.database();
    QVERIFY(database.transaction());
    writeRows(tab.fixture.store, rows);
    QVERIFY(database.commit());
    // The keyword holds a space between its two characters.
    tab.control(roles::关键字编辑框)->setText(s("病 人"));
    auto* search = tab.control(roles::搜索按钮);
    auto* clear = tab.control(roles::清空搜索按钮);
    search->click();
    // While searching, the search button shows its busy text and the clear button becomes a stop
    // button.
    QCOMPARE(search->text(), s("正搜索中…"));
    QCOMPARE(clear->text(), s("停止搜索"));
    QTRY_VERIFY(tab.results()->topLevelItemCount() > 0);
    clear->click();
    QVERIFY(!tab.view->search().running());
    const int kept = tab.results()->topLevelItemCount();
    QVERIFY(kept > 0 && kept < 3000);
    QCOMPARE(search->text(), s("搜索"));
    QCOMPARE(clear->text(), s("清空"));
    // Waiting a little more proves no lines arrive after the stop.
    QTest::qWait(20);
    QCOMPARE(tab.results()->topLevelItemCount(), kept);
    // The last column numbers lines from 1, so the last kept line carries the count kept.
    QCOMPARE(tab.results()->topLevelItem(kept - 1)->text(3), QString::number(kept));
    clear->click();
    QCOMPARE(tab.results()->topLevelItemCount(), 0);
    // Run to its end this time.
    search->click();
    // The spy is made after the click; the 3000-row search runs long enough for finished to come
    // later.
    QSignalSpy finished(&tab.view->search(), &RecordSearchView::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(tab.results()->topLevelItemCount(), 3000);
}

void RecordsTabTest::searchReadingEveryRowTellsHowFarItGot() {
    RecordsTab tab;
    QList<RawRow> rows{{-1, s("2026年"), 4}, {10, s("1月"), 4}};
    for (int i = 0; i < 5000; ++i)
        rows.append({11, s("%1—病人").arg(i % 28 + 1), 0});
    QSqlDatabase database = tab.fixture.store.database();
    QVERIFY(database.transaction());
    writeRows(tab.fixture.store, rows);
    QVERIFY(database.commit());
    // Runs one search for a keyword and returns the text of each hint it sent.
    const auto hintsOf = [&tab](const QString& keyword) {
        tab.control(roles::关键字编辑框)->setText(keyword);
        QSignalSpy hints(&tab.view->search(), &RecordSearchView::hint);
        QSignalSpy finished(&tab.view->search(), &RecordSearchView::finished);
        tab.control(roles::搜索按钮)->click();
        // QVERIFY expands to a return, so it sits in a void lambda of its own; a failure there is
        // recorded but hintsOf goes on.
        [&] { QVERIFY(finished.wait(10000)); }();
        QStringList texts;
        for (const QList<QVariant>& hint : hints)
            texts << hint.at(0).toString();
        return texts;
    };
    // One character cannot be looked up: every row is read, and the hint line says how far.
    const QStringList scanning = hintsOf(s("病"));
    QCOMPARE(tab.results()->topLevelItemCount(), 5000);
    QVERIFY(scanning.contains(s("正在逐条查找全部记录（关键字有两个字以上时更快）…已查39%")));
    QCOMPARE(scanning.last(), QString());
    // Two are looked up in the index.
    QCOMPARE(hintsOf(s("病人")), (QStringList{QString(), QString()}));
    QCOMPARE(tab.results()->topLevelItemCount(), 5000);
}

void RecordsTabTest::choosingAResultSelectsExpandsAndShows() {
    RecordsTab tab;
    // The space inside the name is allowed; the search finds Li's exam alone.
    tab.control(roles::搜姓名编辑框)->setText(s("李 四"));
    QSignalSpy finished(&tab.view->search(), &RecordSearchView::finished);
    tab.control(roles::搜索按钮)->click();
    // The search may finish during the click, so a signal already counted is accepted before
    // waiting.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    QCOMPARE(tab.results()->topLevelItemCount(), 1);
    QTreeWidgetItem* line = tab.results()->topLevelItem(0);
    QCOMPARE(QStringList({line->text(0), line->text(1), line->text(2), line->text(3)}),
             QStringList({s("李四"), s("女"), s("2024年/3月/12—李四"), s("1")}));
    // Clicking the line selects the exam, expands its month and shows it.
    QTest::mouseClick(tab.results()->viewport(), Qt::LeftButton, {}, tab.results()->visualItemRect(line).center());
    QCOMPARE(tab.view->selectedItem(), static_cast<int>(Li));
    QVERIFY(tab.tree()->isExpanded(tab.view->model().indexOf(March)));
    // An exam row has nothing to open: the tree does not hold it expanded.
    QVERIFY(!tab.tree()->isExpanded(tab.view->model().indexOf(Li)));
    QCOMPARE(tab.shownName(), s("李四"));
    // A year node found by the keyword is chosen, expanded and empties the view.
    tab.control(roles::搜姓名编辑框)->clear();
    tab.control(roles::关键字编辑框)->setText(s("2025年"));
    tab.control(roles::搜索按钮)->click();
    QVERIFY(finished.wait(5000));
    QCOMPARE(tab.results()->topLevelItemCount(), 1);
    // A year node carries no sex, so that column stays empty.
    QCOMPARE(tab.results()->topLevelItem(0)->text(1), QString());
    QTest::mouseClick(tab.results()->viewport(),
                      Qt::LeftButton,
                      {},
                      tab.results()->visualItemRect(tab.results()->topLevelItem(0)).center());
    // Choosing the year selects and expands it and empties the record view.
    QCOMPARE(tab.view->selectedItem(), static_cast<int>(Year2025));
    QVERIFY(tab.tree()->isExpanded(tab.view->model().indexOf(Year2025)));
    QVERIFY(tab.shownName().isEmpty());
}

QTEST_MAIN(RecordsTabTest)
#include "test_records_tab.moc"
