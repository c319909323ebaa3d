/*
 * Drives the main window through a WindowFixture whose ScriptedDialogs answer every message box,
 * file dialog and modal without user input. The first test follows one exam from creating a
 * database to deleting its record, checking the form, the store, the records tree and the search
 * along the way. Other tests cover the Chinese captions of standard dialogs, the question before a
 * second archive of the same form, and how the exam date follows the clock. They also cover
 * password mismatch feedback, settings groups that need a mode, the records view after a year
 * node, and whole-line remarks boxes at each font size. Tests with a _data slot run once per
 * layout; the rest use one fixed layout.
 */
#include "../window_fixture.h"
#include "conclusion/conclusion.h"
#include "conclusion/remarks.h"
#include "findings/description.h"
#include "ui/chinese_translations.h"
#include "ui/findings/findings_panel_view.h"
#include "ui/records/records_tab_view.h"
#include "ui/records/search_view.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeView>
#include <QTreeWidget>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::type;
using lumeso::ui::testing::WindowFixture;

namespace {

// Text of the transparent hint label, where the window reports results such as an empty search.
QString hintLine(const WindowFixture& f) { return f.control(roles::提示透明标签)->text(); }
// Turns CRLF into LF so a generated text can be compared with what a QPlainTextEdit returns.
QString boxText(const QString& stored) { return QString(stored).replace(s("\r\n"), s("\n")); }

// Picks the tree context menu item by its exact caption and triggers it, as a user's menu choice
// would.
void triggerTreeMenu(const WindowFixture& f, const QString& caption) {
    for (QAction* action : f.window->recordsTab().treeMenu()->actions()) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    // QFAIL returns only from this helper; the calling test carries on after the failure is
    // recorded.
    QFAIL(qPrintable(s("no tree menu item ") + caption));
}

void search(const WindowFixture& f, const QString& name) {
    // The spy exists before the click so a finished signal emitted during the click is not lost;
    // the wait allows up to 5 seconds.
    QSignalSpy finished(&f.window->recordsTab().search(), &RecordSearchView::finished);
    f.control(roles::搜姓名编辑框)->setText(name);
    f.control(roles::搜索按钮)->click();
    QVERIFY(finished.wait(5000));
}

// A new database without a login password, and the login.
void openNewDatabase(WindowFixture& f) {
    // The modal only clicks the confirm button, so the new database gets no login password and the
    // login that follows needs none.
    f.dialogs.pathToChoose = f.path(s("day.edb"));
    f.dialogs.driveModal = [](QDialog& dialog) { dialog.findChild<QPushButton*>(s("确认登录密码按钮"))->click(); };
    f.control(roles::新建数据库按钮)->click();
    f.control(roles::确定登录按钮)->click();
    // A failed check here returns only from this helper, not from the calling test.
    QVERIFY(f.window->databaseOpen());
}

}  // namespace

class WalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    // Installs the Chinese translations once for the whole run; standardDialogsSpeakChinese fails
    // without them.
    void initTestCase() { QVERIFY(installChineseTranslations(*qApp)); }
    void oneExamFromNewDatabaseToDeletion_data() { addLayouts(); }
    void oneExamFromNewDatabaseToDeletion();
    void standardDialogsSpeakChinese();
    void secondArchiveClickAsks();
    void examDateFollowsTheClockUntilSetByHand();
    void passwordFeedback();
    void settingsAskForAMode();
    void recordViewShowsNothingStale_data() { addLayouts(); }
    void recordViewShowsNothingStale();
    void remarksShowWholeLinesAtEverySize_data() { addLayouts(); }
    void remarksShowWholeLinesAtEverySize();
};

// The road of one exam: new database, login by Enter, form, picks, the three quick
// buttons, archive, the record in the tree, a search, a deletion answered 否 and then 是.
void WalkthroughTest::oneExamFromNewDatabaseToDeletion() {
    QFETCH(Layout, layout);
    WindowFixture f(layout);
    f.dialogs.pathToChoose = f.path(s("day.edb"));
    // The modal picks the second radio button and enters "abc" twice, so the login below needs
    // that password.
    f.dialogs.driveModal = [&f](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(s("单选框2"))->click();
        dialog.findChild<QLineEdit*>(s("新密码编辑框"))->setText(s("abc"));
        dialog.findChild<QLineEdit*>(s("新密码确认编辑框"))->setText(s("abc"));
        dialog.findChild<QPushButton*>(s("确认登录密码按钮"))->click();
    };
    f.control(roles::新建数据库按钮)->click();
    QVERIFY(QFile::exists(f.path(s("day.edb"))));
    auto* password = f.control(roles::登陆码编辑框);
    password->setText(s("abc"));
    // Logs in by pressing Enter in the password field instead of clicking the login button.
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(f.window->databaseOpen());
    // A successful login leaves the diagnosis tab current.
    QCOMPARE(f.control(roles::主高级选择夹)->currentIndex(), int(MainWindow::DiagnosisTab));

    // type sends one key press per character, so the name goes through the edit's key handling.
    type(f.control(roles::姓名编辑框), s("王小明"));
    // One click on the sex box is expected to yield 男 in the filed record checked below.
    QTest::mouseClick(f.control(roles::性别编辑框), Qt::LeftButton);
    type(f.control(roles::年龄编辑框), s("45"));
    f.control(roles::送检科室组合框)->setEditText(s("内科"));
    f.control(roles::送检医师组合框)->setEditText(s("赵医生"));
    f.control(roles::检查医师组合框)->setEditText(s("钱医生"));
    // Liver ticked; the right kidney's second disease picked.
    f.control(roles::肝脏选择框)->click();
    // A right press on the right kidney box opens the disease list; item 1 is its second disease.
    QTest::mousePress(f.control(roles::右肾选择框), Qt::RightButton);
    f.control(roles::疾病选择列表框)->item(1)->setCheckState(Qt::Checked);
    f.control(roles::确认并退出按钮)->click();
    // A reference into the panel, read after the disease list was confirmed.
    const findings::Selection& picks = f.window->findingsPanel().selection();
    for (auto quick : {roles::快速描述按钮, roles::快速结论按钮, roles::快速备注按钮})
        f.control(quick)->click();
    // Expected texts come from the generators applied to the same selection; after CRLF conversion
    // the three boxes must match them.
    const QString description = findings::generateDescription(picks, findings::ReportType::Colour);
    const QString conclusion = conclusion::generateConclusion(picks);
    QVERIFY(description.contains(s("肝脏")) && description.contains(s("右肾")) && !conclusion.isEmpty());
    QCOMPARE(f.control(roles::超声所见编辑框)->toPlainText(), boxText(description));
    QCOMPARE(f.control(roles::超声提示编辑框)->toPlainText(), boxText(conclusion));
    QCOMPARE(f.control(roles::备注编辑框)->toPlainText(), boxText(conclusion::quickRemarks(picks)));

    f.control(roles::记录备案按钮)->click();
    QCOMPARE(f.control(roles::记录备案按钮)->text(), s("记录成功！"));
    // The store holds a year node, a month node and the exam.
    QCOMPARE(f.store.rowCount(), 3);  // year, month, exam
    const records::ExamRecord exam = *f.store.lastExam();
    QCOMPARE(exam.name, s("王小明"));
    QCOMPARE(records::sexText(exam.sex), s("男"));
    QCOMPARE(exam.age, s("45"));
    QCOMPARE(exam.department, s("内科"));
    QCOMPARE(exam.description, description);
    QCOMPARE(exam.conclusion, conclusion);
    // "Now" is built from the local date and clock labelled UTC; the filed time must be within 120
    // seconds of it.
    QVERIFY(qAbs(exam.time.secsTo(QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC))) < 120);

    RecordsTabView& records = f.window->recordsTab();
    // Archiving selects the new exam, item 2 after the year and month nodes, and shows it in the
    // record fields.
    QCOMPARE(records.selectedItem(), 2);
    QCOMPARE(f.control(roles::记录姓名编辑框)->text(), s("王小明"));
    const QString itemName = records.model().text(2);
    QVERIFY(itemName.contains(s("王小明")));

    f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::RecordsTab);
    search(f, s("王小明"));
    auto* results = f.control(roles::搜索结果超级列表框);
    QCOMPARE(results->topLevelItemCount(), 1);
    // Column 2 holds the tree path: exactly two forward slashes, so three parts ending in the item
    // name, and no backslashes.
    const QString path = results->topLevelItem(0)->text(2);
    QVERIFY2(path.count(u'/') == 2 && !path.contains(u'\\'), qPrintable(path));
    QVERIFY(path.endsWith(itemName));
    // The path column is as wide as its text.
    QVERIFY(results->columnWidth(2) >= results->fontMetrics().horizontalAdvance(path));
    // A name with no record empties the result list and the hint line reports that nothing was
    // found.
    search(f, s("李四"));
    QCOMPARE(results->topLevelItemCount(), 0);
    QCOMPARE(hintLine(f), s("没有找到符合条件的记录。"));

    // Answered 否, the deletion asks with the item named in the text and removes nothing; answered
    // 是, only the exam goes, leaving the year and month nodes.
    f.dialogs.answerYes = false;
    triggerTreeMenu(f, s("删除此项"));
    QCOMPARE(f.dialogs.shown.constLast().kind, s("question"));
    QCOMPARE(f.dialogs.shown.constLast().title, s("询问"));
    QCOMPARE(f.dialogs.lastText(), s("此操作将会删除“%1”的检查记录，请问是否继续？").arg(itemName));
    QCOMPARE(f.store.rowCount(), 3);
    f.dialogs.answerYes = true;
    triggerTreeMenu(f, s("删除此项"));
    QCOMPARE(f.store.rowCount(), 2);
    QCOMPARE(records.model().itemCount(), 2);
}

void WalkthroughTest::standardDialogsSpeakChinese() {
    // A real QMessageBox with four standard buttons; their captions come only from the installed
    // translations.
    QMessageBox box(QMessageBox::Question,
                    s("询问"),
                    s("是否继续？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}};
    for (const auto& [which, caption] : buttons) {
        // The & mnemonic marker is removed and startsWith lets a suffix such as a shortcut in
        // brackets pass.
        const QString text = box.button(which)->text().remove(u'&');
        QVERIFY2(text.startsWith(s(caption)), qPrintable(text));
    }
    QDialogButtonBox files(QDialogButtonBox::Save | QDialogButtonBox::Open);
    QVERIFY(files.button(QDialogButtonBox::Save)->text().startsWith(s("保存")));
    QVERIFY(files.button(QDialogButtonBox::Open)->text().startsWith(s("打开")));
    // Passes only when the default locale writes long dates in the Chinese year-month-day form.
    QVERIFY(QLocale().toString(QDate(2026, 12, 13), QLocale::LongFormat).startsWith(s("2026年12月13日")));
}

// "记录成功！" means the form was filed as it stands: another click asks first.
void WalkthroughTest::secondArchiveClickAsks() {
    // The first archive of a named form shows no dialog; QTRY_VERIFY then waits until the button
    // is enabled again.
    WindowFixture f(Layout::Small);
    openNewDatabase(f);
    auto* archive = f.control(roles::记录备案按钮);
    f.control(roles::姓名编辑框)->setText(s("张三"));
    f.control(roles::性别编辑框)->setText(s("男"));
    archive->click();
    QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.lastText()));
    QTRY_VERIFY(archive->isEnabled());
    // A second click on the unchanged form asks first. Answered 否, the row count stays 3 and the
    // caption stays; answered 是, a copy is filed and the count becomes 4.
    f.dialogs.answerYes = false;
    archive->click();
    QCOMPARE(f.dialogs.shown.constLast().title, s("询问"));
    QCOMPARE(f.dialogs.lastText(), s("此检查已经记录，是否再记录一份？"));
    QCOMPARE(f.store.rowCount(), 3);
    QCOMPARE(archive->text(), s("记录成功！"));
    f.dialogs.answerYes = true;
    archive->click();
    QCOMPARE(f.store.rowCount(), 4);
    // After a change of the form the button files without asking.
    QTRY_VERIFY(archive->isEnabled());
    // After an edit of the age, the dialog count stays the same and a fifth row is filed without a
    // question.
    const qsizetype asked = f.dialogs.shown.size();
    f.control(roles::年龄编辑框)->setText(s("30"));
    archive->click();
    QCOMPARE(f.dialogs.shown.size(), asked);
    QCOMPARE(f.store.rowCount(), 5);
}

void WalkthroughTest::examDateFollowsTheClockUntilSetByHand() {
    WindowFixture f(Layout::Large);
    openNewDatabase(f);
    auto* date = f.control(roles::检查日期框);
    // A time five hours before now, standing for a date box last set when the program started.
    const QDateTime morning = QDateTime::currentDateTime().addSecs(-5 * 3600);
    // Archives the form, waits for the button to be enabled again, then returns the time of the
    // newest exam in the store.
    const auto filedTime = [&f] {
        auto* archive = f.control(roles::记录备案按钮);
        archive->click();
        QTest::qWaitFor([archive] { return archive->isEnabled(); });
        return f.store.lastExam()->time;
    };
    const auto isNow = [](const QDateTime& time) {
        return qAbs(time.secsTo(QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC))) < 120;
    };
    // The program started hours ago: the date box still shows that time.
    {
        // The signal blocker keeps the window from seeing this change, so it is not taken as a
        // date set by hand and filing still uses now.
        const QSignalBlocker quiet(date);
        date->setDateTime(morning);
    }
    f.control(roles::姓名编辑框)->setText(s("张三"));
    QVERIFY(isNow(filedTime()));
    // A date the user set stays until "新建".
    date->setDateTime(morning);
    f.control(roles::姓名编辑框)->setText(s("李四"));
    QCOMPARE(filedTime().toString(s("yyyy-MM-dd HH:mm")), morning.toString(s("yyyy-MM-dd HH:mm")));
    f.control(roles::姓名编辑框)->setText(s("王五"));
    QCOMPARE(filedTime().toString(s("yyyy-MM-dd HH:mm")), morning.toString(s("yyyy-MM-dd HH:mm")));
    // 新建 puts the box back to now and ends the hand-set state, so the next filing uses the clock
    // again.
    f.control(roles::新建按钮)->click();
    QVERIFY(qAbs(date->dateTime().secsTo(QDateTime::currentDateTime())) < 120);
    f.control(roles::姓名编辑框)->setText(s("赵六"));
    QVERIFY(isNow(filedTime()));
}

void WalkthroughTest::passwordFeedback() {
    WindowFixture f(Layout::Small);
    // All three password fields mask what is typed.
    for (auto role : {roles::原密码编辑框, roles::新密码编辑框, roles::再确认编辑框})
        QCOMPARE(f.control(role)->echoMode(), QLineEdit::Password);
    f.dialogs.pathToChoose = f.path(s("day.edb"));
    // Mismatched entries make confirm show the mismatch message, leave the dialog unaccepted and
    // clear the first field; reject then closes the dialog.
    f.dialogs.driveModal = [&f](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(s("单选框2"))->click();
        auto* first = dialog.findChild<QLineEdit*>(s("新密码编辑框"));
        auto* second = dialog.findChild<QLineEdit*>(s("新密码确认编辑框"));
        first->setText(s("abc"));
        second->setText(s("abd"));
        dialog.findChild<QPushButton*>(s("确认登录密码按钮"))->click();
        QCOMPARE(f.dialogs.lastText(), s("两次输入的密码不一致"));
        QVERIFY(dialog.result() != QDialog::Accepted && first->text().isEmpty());
        dialog.reject();
    };
    f.control(roles::新建数据库按钮)->click();
    // Exactly one message was shown during the whole attempt, the mismatch notice.
    QCOMPARE(f.dialogs.shown.size(), 1);
}

// "确定" with a name but no 增加 or 删除 chosen says what to choose, in every group.
void WalkthroughTest::settingsAskForAMode() {
    // The settings file holds the department 内科 before the window loads it; changed() confirms the
    // write.
    WindowFixture f(Layout::Small, [](const QString& file) {
        app::Settings settings(file);
        QVERIFY(settings.addDepartment(s("内科")).changed());
    });
    openNewDatabase(f);
    // Every group gets a name, but neither 增加 nor 删除 is chosen in any of them.
    f.control(roles::超声医师设置组合框)->setEditText(s("李医生"));
    f.control(roles::送检科室设置组合框)->setEditText(s("外科"));
    f.control(roles::送检科室选择组合框)->setEditText(s("内科"));
    f.control(roles::送检医师选择组合框)->setEditText(s("王一"));
    for (auto ok : {roles::超声医师确定按钮, roles::送检科室确定按钮, roles::送检医师确定按钮}) {
        // Clearing first makes lastText belong to this click alone.
        f.dialogs.shown.clear();
        f.control(ok)->click();
        QCOMPARE(f.dialogs.lastText(), s("请先选择“增加”或“删除”，再点击确定。"));
    }
    // 外科 was not added, so only the prepared department remains.
    QCOMPARE(f.settings.departments(), QStringList{s("内科")});
}

// Before anything is shown the view reads today; a year node empties every field; the
// address row stands where it stands when filled.
void WalkthroughTest::recordViewShowsNothingStale() {
    QFETCH(Layout, layout);
    WindowFixture f(layout);
    openNewDatabase(f);
    auto* date = f.control(roles::记录日期框);
    // The record date box shows today before any record is shown.
    QCOMPARE(date->date(), QDate::currentDate());
    // Geometry of the address and department labels and edits, compared empty, filled and after a
    // year node, so filling the fields must not move them.
    const auto addressRow = [&f] {
        QList<QRect> row;
        for (roles::AnyRole role : std::initializer_list<roles::AnyRole>{
                 roles::记录地址标签, roles::记录地址编辑框, roles::记录科室标签, roles::记录科室编辑框})
            row << f.control(role)->geometry();
        return row;
    };
    const QList<QRect> emptyRow = addressRow();
    f.control(roles::姓名编辑框)->setText(s("张三"));
    f.control(roles::送检科室组合框)->setEditText(s("内科"));
    f.control(roles::记录备案按钮)->click();
    QCOMPARE(f.control(roles::记录科室编辑框)->text(), s("内科"));
    QCOMPARE(addressRow(), emptyRow);
    // Item 0 is the year node; showing it must clear the name and department fields.
    f.window->recordsTab().selectItem(0);
    f.window->recordsTab().showRecord(0);
    QVERIFY(f.control(roles::记录姓名编辑框)->text().isEmpty());
    QVERIFY(f.control(roles::记录科室编辑框)->text().isEmpty());
    QCOMPARE(addressRow(), emptyRow);
}

// At every size of the report menu the remarks box holds two or more lines and no part line.
void WalkthroughTest::remarksShowWholeLinesAtEverySize() {
    QFETCH(Layout, layout);
    WindowFixture f(layout);
    auto* remarks = f.control(roles::备注编辑框);
    // The size submenu is the first QMenu under the report context menu; each of its actions sets
    // one size.
    auto* sizes = f.window->findChild<QMenu*>(s("报告右键"))->findChild<QMenu*>();
    QVERIFY(sizes);
    for (QAction* size : sizes->actions()) {
        size->trigger();
        // Text is set after the trigger so the document is laid out in the new size; the first
        // block's height serves as the line height.
        remarks->setPlainText(s("第一行\n第二行\n第三行"));  // laid out in the new size
        const QRectF line = remarks->document()->documentLayout()->blockBoundingRect(remarks->document()->firstBlock());
        // Visible text height is the widget height minus the frame and the document margin, each
        // counted on both sides.
        const int shown =
            remarks->height() - 2 * remarks->frameWidth() - 2 * int(remarks->document()->documentMargin());
        // Example: 60 visible with 20-high lines gives 3 lines and nothing left, a pass; 65 leaves
        // 5 of a part line, a failure.
        const int lines = int(shown / line.height());
        QVERIFY2(lines >= 2 && shown - lines * line.height() < 1,
                 qPrintable(size->text() + s(": %1 of %2").arg(shown).arg(line.height())));
    }
}

QTEST_MAIN(WalkthroughTest)
#include "test_walkthrough.moc"
