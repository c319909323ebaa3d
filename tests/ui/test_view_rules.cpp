// The rules the login tab and the exam form follow, as tables of cases.
#include "ui/exam/requesting_doctor_rules.h"
#include "ui/login/login_rules.h"

#include <QTest>

using namespace lumeso::ui;

Q_DECLARE_METATYPE(lumeso::ui::LoginStep)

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
};

void ViewRulesTest::databaseBoxText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString() << QStringLiteral("数据库未指定");
    QTest::newRow("without extension") << QStringLiteral("/data/超声") << QStringLiteral("/data/超声.edb");
    QTest::newRow("with extension") << QStringLiteral("/data/a.edb") << QStringLiteral("/data/a.edb");
    QTest::newRow("extension inside") << QStringLiteral("/x.edb/a") << QStringLiteral("/x.edb/a");
}

void ViewRulesTest::databaseBoxText() {
    QFETCH(QString, stored);
    QTEST(lumeso::ui::databaseBoxText(stored), "shown");
}

void ViewRulesTest::loginStep_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("untouched");
    QTest::addColumn<QString>("database");
    QTest::addColumn<LoginStep>("step");
    const QString path = QStringLiteral("/d/a.edb");
    QTest::newRow("locked, right") << true << true << false << path << LoginStep::Unlock;
    QTest::newRow("locked, wrong") << true << false << true << path << LoginStep::RefuseWhileLocked;
    QTest::newRow("wrong password") << false << false << false << path << LoginStep::RefusePassword;
    QTest::newRow("no password, hint untouched") << false << false << true << path << LoginStep::OpenDatabase;
    QTest::newRow("right password") << false << true << false << path << LoginStep::OpenDatabase;
    QTest::newRow("no database") << false << true << false << QString() << LoginStep::AskForDatabase;
    QTest::newRow("database unnamed") << false << true << false << QStringLiteral("数据库未指定")
                                      << LoginStep::AskForDatabase;
    QTest::newRow("wrong password before database")
        << false << false << false << QString() << LoginStep::RefusePassword;
}

void ViewRulesTest::loginStep() {
    QFETCH(bool, open);
    QFETCH(bool, matches);
    QFETCH(bool, untouched);
    QFETCH(QString, database);
    QTEST(lumeso::ui::loginStep({open, matches, untouched, database}), "step");
}

void ViewRulesTest::requestingDoctors() {
    const QString internal = QStringLiteral("内科");
    const QString surgery = QStringLiteral("外科");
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
    for (const Case& c : cases) {
        QCOMPARE(c.got.listDepartmentDoctors, c.lists);
        QCOMPARE(c.got.keepTypedDoctor, c.keeps);
    }
}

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
    QTest::newRow("just under three days") << path << true << 71 << QString();
    QTest::newRow("three days") << path << true << 72
                                << QStringLiteral("已经3天没有成功备份数据库（上次：2026-12-11 12:00），"
                                                  "请查看“设置”页的“备份”。");
    QTest::newRow("a success, the folder since cleared") << path << false << 24 << QString();
}

void ViewRulesTest::backupReminder() {
    QFETCH(QString, database);
    QFETCH(bool, folderChosen);
    QFETCH(int, hoursAgo);
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0));
    const std::optional<QDateTime> lastSuccess =
        hoursAgo < 0 ? std::nullopt : std::optional(now.addSecs(-3600LL * hoursAgo));
    QTEST(lumeso::ui::backupReminder({database, folderChosen, lastSuccess}, now), "said");
}

QTEST_GUILESS_MAIN(ViewRulesTest)
#include "test_view_rules.moc"
