// The rules the login tab and the exam form follow, as tables of cases.
#include "ui/exam/requesting_doctor_rules.h"
#include "ui/login/login_rules.h"
#include "ui/settings/list_change_rules.h"

#include <QTest>

using namespace lumeso::ui;

// QTest columns and QFETCH need these enums registered as metatypes; without the declarations,
// addColumn<LoginStep> and the others would not compile.
Q_DECLARE_METATYPE(lumeso::ui::LoginStep)
Q_DECLARE_METATYPE(lumeso::ui::NameList)
Q_DECLARE_METATYPE(lumeso::ui::ListMode)
Q_DECLARE_METATYPE(lumeso::ui::ListStep)
Q_DECLARE_METATYPE(lumeso::app::ListOutcome)

class ViewRulesTest : public QObject {
    Q_OBJECT
private slots:
    void databaseBoxText_data();
    void databaseBoxText();
    void loginStep_data();
    void loginStep();
    void requestingDoctors();
    void backupReminder_data();
    void backupReminder();
    void listStep_data();
    void listStep();
    void listMessage_data();
    void listMessage();
};

// Each row pairs a stored database setting with the box text. An empty value shows the
// placeholder. A bare path gets ".edb" appended. A path that already contains ".edb", even as a
// folder name as in "/x.edb/a", is shown unchanged, and so is a server URI.
void ViewRulesTest::databaseBoxText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString() << QStringLiteral("数据库未指定");
    QTest::newRow("without extension") << QStringLiteral("/data/超声") << QStringLiteral("/data/超声.edb");
    QTest::newRow("with extension") << QStringLiteral("/data/a.edb") << QStringLiteral("/data/a.edb");
    QTest::newRow("extension inside") << QStringLiteral("/x.edb/a") << QStringLiteral("/x.edb/a");
    QTest::newRow("server") << QStringLiteral("postgresql://room@db:5432/lumeso")
                            << QStringLiteral("postgresql://room@db:5432/lumeso");
}

void ViewRulesTest::databaseBoxText() {
    QFETCH(QString, stored);
    // QTEST looks up the "shown" column of the current row by name and compares the result with
    // it.
    QTEST(lumeso::ui::databaseBoxText(stored), "shown");
}

// In the row names, open = true is the locked case: a database is already open and the tab was
// left. Within a locked row, only matches decides between Unlock and RefuseWhileLocked. When
// nothing is open, a wrong password is refused unless the box was left untouched.
void ViewRulesTest::loginStep_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("untouched");
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("server");
    QTest::addColumn<LoginStep>("step");
    const QString path = QStringLiteral("/d/a.edb");
    QTest::newRow("locked, right") << true << true << false << path << false << LoginStep::Unlock;
    QTest::newRow("locked, wrong") << true << false << true << path << false << LoginStep::RefuseWhileLocked;
    QTest::newRow("wrong password") << false << false << false << path << false << LoginStep::RefusePassword;
    // An untouched password box is not refused even though matches is false. The table expects the
    // database to be opened anyway.
    QTest::newRow("no password, hint untouched") << false << false << true << path << false << LoginStep::OpenDatabase;
    QTest::newRow("right password") << false << true << false << path << false << LoginStep::OpenDatabase;
    QTest::newRow("no database") << false << true << false << QString() << false << LoginStep::AskForDatabase;
    // The placeholder text counts as no database, so a box still showing it asks for one like an
    // empty path does.
    QTest::newRow("database unnamed") << false << true << false << QStringLiteral("数据库未指定") << false
                                      << LoginStep::AskForDatabase;
    // The password is judged before the database: with both wrong, the refusal is about the
    // password.
    QTest::newRow("wrong password before database")
        << false << false << false << QString() << false << LoginStep::RefusePassword;
    // On a server the server's roles decide: the login password box is not read.
    const QString uri = QStringLiteral("postgresql://room@db/lumeso");
    // When server is true, matches = false still opens, because the row expects the password box
    // to be ignored.
    QTest::newRow("server, box typed in") << false << false << false << uri << true << LoginStep::OpenDatabase;
    QTest::newRow("server, locked, box typed in") << true << false << false << uri << true << LoginStep::Unlock;
}

void ViewRulesTest::loginStep() {
    QFETCH(bool, open);
    QFETCH(bool, matches);
    QFETCH(bool, untouched);
    QFETCH(QString, database);
    QFETCH(bool, server);
    // The braced list fills the argument in column order (open, matches, untouched, database,
    // server). Four of these are bools, so a reordered list would still compile with the meanings
    // swapped.
    QTEST(lumeso::ui::loginStep({open, matches, untouched, database, server}), "step");
}

// This is not data-driven: each case runs its rule while the array is built, and the loop then
// checks both flags. afterDepartmentChosen takes the department shown before and the one chosen.
// afterDepartmentTyped takes the typed text and whether it is listed.
void ViewRulesTest::requestingDoctors() {
    const QString internal = QStringLiteral("内科");
    const QString surgery = QStringLiteral("外科");
    // got is the computed result; lists and keeps are the expected values of its two flags.
    struct Case {
        RequestingDoctorList got;
        bool lists;
        bool keeps;
    };
    const Case cases[] = {
        {afterDepartmentChosen({}, internal), true, true},        // nothing shown before
        {afterDepartmentChosen(internal, internal), true, true},  // the same again
        {afterDepartmentChosen(surgery, internal), true, false},  // another department
        {afterDepartmentTyped(internal, true), true, true},       // a listed one typed
        {afterDepartmentTyped(surgery, false), false, true},      // unlisted: no doctors yet
        {afterDepartmentTyped({}, false), true, true},            // emptied: the empty key's
    };
    // A failing QCOMPARE returns from the whole test function. The cases after it go unchecked,
    // and the message does not say which case failed.
    for (const Case& c : cases) {
        QCOMPARE(c.got.listDepartmentDoctors, c.lists);
        QCOMPARE(c.got.keepTypedDoctor, c.keeps);
    }
}

// hoursAgo becomes a timestamp before the fixed now in backupReminder(). The table expects silence
// when no database is named, the folder prompt only when there is neither a folder nor any
// success, and the "never succeeded" prompt when a folder is set but nothing has succeeded.
void ViewRulesTest::backupReminder_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("folderChosen");
    QTest::addColumn<int>("hoursAgo");  // of the last success; -1 for never
    QTest::addColumn<QString>("said");
    const QString path = QStringLiteral("/d/a.edb");
    QTest::newRow("no database named") << QString() << false << -1 << QString();
    QTest::newRow("no folder") << path << false << -1
                               << QStringLiteral("数据库还没有备份：请在“设置”页的“备份”中选择备份文件夹"
                                                 "（另一块硬盘、U盘或网络共享）。");
    QTest::newRow("never succeeded") << path << true << -1
                                     << QStringLiteral("数据库还没有成功备份过，请查看“设置”页的“备份”。");
    QTest::newRow("yesterday") << path << true << 24 << QString();
    // The warning starts at 72 hours: 71 hours is silent and 72 hours reports 3 days. The "last"
    // time in the expected text is now minus 72 hours.
    QTest::newRow("just under three days") << path << true << 71 << QString();
    QTest::newRow("three days") << path << true << 72
                                << QStringLiteral("已经3天没有成功备份数据库（上次：2026-12-11 12:00），"
                                                  "请查看“设置”页的“备份”。");
    // A success 24 hours back keeps the reminder silent even though the folder is now cleared; the
    // missing folder alone says nothing.
    QTest::newRow("a success, the folder since cleared") << path << false << 24 << QString();
}

void ViewRulesTest::backupReminder() {
    QFETCH(QString, database);
    QFETCH(bool, folderChosen);
    QFETCH(int, hoursAgo);
    // A fixed now, passed to backupReminder as well, makes hoursAgo exact and keeps the expected
    // timestamp text stable.
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0));
    // -1 maps to nullopt, meaning never. Otherwise the time is shifted back by hours × 3600
    // seconds, e.g. 72 → 259200 s. The LL keeps the product in 64 bits.
    const std::optional<QDateTime> lastSuccess =
        hoursAgo < 0 ? std::nullopt : std::optional(now.addSecs(-3600LL * hoursAgo));
    QTEST(lumeso::ui::backupReminder({database, folderChosen, lastSuccess}, now), "said");
}

void ViewRulesTest::listStep_data() {
    QTest::addColumn<NameList>("list");
    // 0 is Add and 1 is Remove, as the expected steps show. listModeAt turns the item into a
    // ListMode in listStep().
    QTest::addColumn<int>("modeItem");  // the mode box's item; -1 before any choice
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ListStep>("step");
    const QString internal = QStringLiteral("内科");
    const QString doctor = QStringLiteral("王医生");
    // blanks is an ASCII space followed by an ideographic space. The rows expect both to count as
    // an empty name.
    const QString blanks = QStringLiteral(" 　");
    using L = NameList;
    QTest::newRow("doctor added") << L::ExaminingDoctors << 0 << QString() << doctor << ListStep::Add;
    QTest::newRow("doctor removed") << L::ExaminingDoctors << 1 << QString() << doctor << ListStep::Remove;
    // Once a mode is chosen, a blank doctor still yields Add; the emptiness is not reported at
    // this step.
    QTest::newRow("empty doctor, a mode") << L::ExaminingDoctors << 0 << QString() << blanks << ListStep::Add;
    QTest::newRow("doctor, no mode") << L::ExaminingDoctors << -1 << QString() << doctor << ListStep::AskForMode;
    // Without a mode, a blank name is reported before the missing mode.
    QTest::newRow("blank doctor, no mode")
        << L::ExaminingDoctors << -1 << QString() << blanks << ListStep::SayEmptyName;
    QTest::newRow("department added") << L::Departments << 0 << internal << internal << ListStep::Add;
    QTest::newRow("department removed") << L::Departments << 1 << internal << internal << ListStep::Remove;
    QTest::newRow("department, no mode") << L::Departments << -1 << internal << internal << ListStep::AskForMode;
    // For the department list, an empty department with no mode still asks for a mode, never for a
    // name.
    QTest::newRow("no department, no mode") << L::Departments << -1 << QString() << QString() << ListStep::AskForMode;
    QTest::newRow("department doctor added") << L::DepartmentDoctors << 0 << internal << doctor << ListStep::Add;
    // Removing a department doctor goes ahead even with an empty department.
    QTest::newRow("department doctor removed") << L::DepartmentDoctors << 1 << QString() << doctor << ListStep::Remove;
    QTest::newRow("department doctor, no mode")
        << L::DepartmentDoctors << -1 << internal << doctor << ListStep::AskForMode;
    // The department is checked before the name: both are empty here, and only the department is
    // reported.
    QTest::newRow("no department before no doctor")
        << L::DepartmentDoctors << -1 << blanks << QString() << ListStep::SayEmptyDepartment;
    QTest::newRow("department without doctor")
        << L::DepartmentDoctors << -1 << internal << blanks << ListStep::SayEmptyName;
}

void ViewRulesTest::listStep() {
    QFETCH(NameList, list);
    QFETCH(int, modeItem);
    QFETCH(QString, department);
    QFETCH(QString, name);
    QTEST(lumeso::ui::listStep(list, listModeAt(modeItem), department, name), "step");
}

// An empty said column means listMessage() returns nothing. Each list words the same outcome its
// own way. Some outcomes are silent: EmptyName for departments, and AlreadyListed and NotListed
// for department doctors. All three lists share one text for WriteFailed.
void ViewRulesTest::listMessage_data() {
    QTest::addColumn<NameList>("list");
    QTest::addColumn<lumeso::app::ListOutcome>("outcome");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("said");  // empty: nothing is said
    using L = NameList;
    using O = lumeso::app::ListOutcome;
    const QString notSaved = QStringLiteral("设置未能写入设置文件，请检查该文件是否可写。");
    QTest::newRow("doctor added") << L::ExaminingDoctors << O::Added << true
                                  << QStringLiteral("此名单已加入检查医师列表中。");
    QTest::newRow("doctor removed") << L::ExaminingDoctors << O::Removed << true
                                    << QStringLiteral("此名单已从列表中删除。");
    QTest::newRow("doctor listed") << L::ExaminingDoctors << O::AlreadyListed << false
                                   << QStringLiteral("此名单已存在于列表中，无需添加。");
    QTest::newRow("doctor not listed") << L::ExaminingDoctors << O::NotListed << false
                                       << QStringLiteral("此名单并不在列表中，无需删除。");
    QTest::newRow("doctor empty") << L::ExaminingDoctors << O::EmptyName << false
                                  << QStringLiteral("请指定具体名单再操作。");
    QTest::newRow("doctor not saved") << L::ExaminingDoctors << O::WriteFailed << false << notSaved;
    QTest::newRow("department added") << L::Departments << O::Added << true
                                      << QStringLiteral("此科室已加入送检科室列表中。");
    QTest::newRow("department removed") << L::Departments << O::Removed << true
                                        << QStringLiteral("此科室已从送检科室列表中删除。");
    QTest::newRow("department listed") << L::Departments << O::AlreadyListed << false
                                       << QStringLiteral("此科室已存在于送检科室列表中，无需添加。");
    QTest::newRow("department not listed")
        << L::Departments << O::NotListed << false << QStringLiteral("此科室不在送检科室列表中，无需删除。");
    QTest::newRow("department empty: nothing") << L::Departments << O::EmptyName << false << QString();
    QTest::newRow("department not saved") << L::Departments << O::WriteFailed << false << notSaved;
    QTest::newRow("department doctor added")
        << L::DepartmentDoctors << O::Added << true << QStringLiteral("此名单已添加到当前科室中。");
    QTest::newRow("department doctor removed")
        << L::DepartmentDoctors << O::Removed << true << QStringLiteral("此名单已从当前科室中删除。");
    QTest::newRow("department doctor twice: nothing") << L::DepartmentDoctors << O::AlreadyListed << false << QString();
    QTest::newRow("department doctor absent: nothing") << L::DepartmentDoctors << O::NotListed << false << QString();
    QTest::newRow("no department") << L::DepartmentDoctors << O::EmptyDepartment << false
                                   << QStringLiteral("请选择一个科室。");
    QTest::newRow("no department doctor")
        << L::DepartmentDoctors << O::EmptyName << false << QStringLiteral("请选择或填写医师姓名。");
    QTest::newRow("department doctor not saved") << L::DepartmentDoctors << O::WriteFailed << false << notSaved;
}

void ViewRulesTest::listMessage() {
    QFETCH(NameList, list);
    QFETCH(lumeso::app::ListOutcome, outcome);
    QFETCH(bool, done);
    QFETCH(QString, said);
    const std::optional<ListMessage> message = lumeso::ui::listMessage(list, outcome);
    // has_value is compared with a non-empty said, so an empty row checks for silence. done and
    // text are compared only when there is a message.
    QCOMPARE(message.has_value(), !said.isEmpty());
    if (message) {
        QCOMPARE(message->done, done);
        QCOMPARE(message->text, said);
    }
}

// QTEST_GUILESS_MAIN runs under a QCoreApplication, so these rules are checked with no widgets or
// display.
QTEST_GUILESS_MAIN(ViewRulesTest)
#include "test_view_rules.moc"
