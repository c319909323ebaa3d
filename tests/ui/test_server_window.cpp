// The window on a department's database: the login tab takes a server's address, asks for
// the password the server wants and keeps it out of every file, tells refusals in words, and
// builds the exam tables in an empty database.

#include "records/texts.h"
#include "support/postgres_server.h"
#include "support/tcp_relay.h"
#include "ui/window_texts.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace lumeso;
using namespace lumeso::ui;
using namespace lumeso::ui::testing;
using lumeso::test::PostgresServer;
using lumeso::test::TcpRelay;

namespace {

// What the server password window showed, and the answers typed into it in turn (none left:
// the window is cancelled).
struct PasswordAnswers {
    QStringList toType;
    QStringList refusals;  // the red line of each time it was shown, empty when there was none

    std::function<void(QDialog&)> driver() {
        return [this](QDialog& dialog) {
            const auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("科室数据库拒绝标签"));
            refusals << (refusal ? refusal->text() : QString());
            if (toType.isEmpty()) {
                dialog.reject();
                return;
            }
            dialog.findChild<QLineEdit*>(QStringLiteral("科室数据库密码编辑框"))->setText(toType.takeFirst());
            dialog.findChild<QPushButton*>(QStringLiteral("科室数据库密码确定按钮"))->click();
        };
    }
};

void logInTo(WindowFixture& f, const QString& address) {
    f.control(roles::数据库编辑框)->setText(address);
    f.control(roles::确定登录按钮)->click();
}

QStringList noticesOf(const ScriptedDialogs& dialogs) {
    QStringList texts;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        texts << shown.text;
    return texts;
}

}  // namespace

class ServerWindowTest : public QObject {
    Q_OBJECT

    PostgresServer server;
    const QString kSecret = QStringLiteral("Geheim-7x");

    QString address(const QString& user, const QString& database = QStringLiteral("lumeso")) const {
        return server.uri(database, user);
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.failure()));
        QVERIFY(server.createDatabase(QStringLiteral("lumeso")));
        records::OpenError error = records::OpenError::None;
        QCOMPARE(records::ExamStore::createOnServer(address(QStringLiteral("postgres")), {}, error),
                 records::CreateResult::Created);
        // room's password is in the libpq password file; nurse's only in the user's head;
        // viewer may read the exams only.
        QVERIFY(server.createRole(QStringLiteral("room"), QStringLiteral("room-pw")));
        QVERIFY(server.createRole(QStringLiteral("viewer"), QStringLiteral("viewer-pw")));
        QVERIFY(
            server.admin(QStringLiteral("lumeso"),
                         {QStringLiteral("CREATE ROLE nurse LOGIN PASSWORD '%1'").arg(kSecret),
                          QStringLiteral("GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA public TO room, nurse"),
                          QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO room, nurse"),
                          QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO viewer")}));
    }

    // A room logs in with the address alone (its password in ~/.pgpass) and files an exam;
    // no login password is asked on a server, and the address is remembered.
    void roomLogsInAndFiles() {
        WindowFixture f(Layout::Small, [](const QString& file) { QVERIFY(app::Settings(file).setPassword(s("12"))); });
        auto* password = f.control(roles::登陆码编辑框);
        password->setText(s("not the login password"));
        logInTo(f, address(QStringLiteral("room")));
        QVERIFY2(f.window->databaseOpen(), qPrintable(noticesOf(f.dialogs).join(u'|')));
        QVERIFY(f.store.isShared());
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.control(roles::主高级选择夹)->currentIndex(), int(MainWindow::DiagnosisTab));
        QCOMPARE(app::Settings::load(f.settingsFile()).databasePath(), address(QStringLiteral("room")));

        f.control(roles::姓名编辑框)->setText(s("张三"));
        f.control(roles::性别编辑框)->setText(s("男"));
        const int before = f.store.rowCount();
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(f.control(roles::记录备案按钮)->text(), s("记录成功！"));
        QVERIFY(f.store.rowCount() > before);
        QCOMPARE(f.store.lastExam()->name, s("张三"));

        // Back on the login tab the window locks; on a server any box content unlocks it.
        f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::LoginTab);
        QVERIFY(!f.control(roles::主高级选择夹)->isTabEnabled(MainWindow::DiagnosisTab));
        password->setText(s("x"));
        f.control(roles::确定登录按钮)->click();
        QVERIFY(f.control(roles::主高级选择夹)->isTabEnabled(MainWindow::DiagnosisTab));

        // A window started later shows the remembered address as it is.
        WindowFixture again(Layout::Large, [&f](const QString& file) { QVERIFY(QFile::copy(f.settingsFile(), file)); });
        QCOMPARE(again.control(roles::数据库编辑框)->text(), address(QStringLiteral("room")));
    }

    // The server wants a password: the window asks, says why it asks again, and keeps the
    // password out of the settings file; one written into the address is taken out of it.
    void serverPasswordAskedAndNeverStored() {
        {
            WindowFixture f(Layout::Small);
            PasswordAnswers answers{{s("wrong"), kSecret}, {}};
            f.dialogs.driveModal = answers.driver();
            logInTo(f, address(QStringLiteral("nurse")));
            QVERIFY2(f.window->databaseOpen(), qPrintable(noticesOf(f.dialogs).join(u'|')));
            QCOMPARE(answers.refusals, (QStringList{QString(), records::texts::kWrongPassword}));
            QVERIFY(f.dialogs.shown.isEmpty());
            QFile settings(f.settingsFile());
            QVERIFY(settings.open(QIODevice::ReadOnly));
            QVERIFY(!settings.readAll().contains(kSecret.toUtf8()));
        }
        {
            // Cancelled: nothing opens and nothing more is said.
            WindowFixture f(Layout::Small);
            PasswordAnswers answers;
            f.dialogs.driveModal = answers.driver();
            logInTo(f, address(QStringLiteral("nurse")));
            QVERIFY(!f.window->databaseOpen());
            QCOMPARE(answers.refusals.size(), 1);
            QVERIFY(f.dialogs.shown.isEmpty());
        }
        WindowFixture f(Layout::Small);
        const QString withPassword =
            QStringLiteral("postgresql://nurse:%1@127.0.0.1:%2/lumeso").arg(kSecret).arg(server.port());
        logInTo(f, withPassword);
        QVERIFY2(f.window->databaseOpen(), qPrintable(noticesOf(f.dialogs).join(u'|')));
        QCOMPARE(f.control(roles::数据库编辑框)->text(), address(QStringLiteral("nurse")));
        QCOMPARE(app::Settings::load(f.settingsFile()).databasePath(), address(QStringLiteral("nurse")));
    }

    void refusalsInWords() {
        const QList<std::pair<QString, QString>> cases = {
            {QStringLiteral("postgresql://room@127.0.0.1:1/lumeso"), records::texts::kServerDown},
            {address(QStringLiteral("room"), QStringLiteral("nosuch")), records::texts::kNoSuchDatabase},
            {address(QStringLiteral("room"), QStringLiteral("postgres")), records::texts::kOpenFailed},
        };
        for (const auto& [uri, words] : cases) {
            WindowFixture f(Layout::Small);
            logInTo(f, uri);
            QVERIFY(!f.window->databaseOpen());
            QCOMPARE(noticesOf(f.dialogs), QStringList{words});
            // A failed address is not remembered.
            QVERIFY(app::Settings::load(f.settingsFile()).databasePath().isEmpty());
        }
    }

    // A role that may only read: said once after the login, and filing says why it failed
    // and keeps the form.
    void readOnlyRoleIsToldOnce() {
        WindowFixture f(Layout::Small);
        logInTo(f, address(QStringLiteral("viewer")));
        QVERIFY(f.window->databaseOpen());
        QCOMPARE(noticesOf(f.dialogs), QStringList{records::texts::kReadOnly});
        f.control(roles::姓名编辑框)->setText(s("李四"));
        f.control(roles::性别编辑框)->setText(s("女"));
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(noticesOf(f.dialogs), (QStringList{records::texts::kReadOnly, records::texts::kReadOnly}));
        QCOMPARE(f.control(roles::姓名编辑框)->text(), s("李四"));
    }

    // The server goes away and comes back: filing meanwhile says the exam was not filed and
    // keeps the form; the window says the connection is lost, reconnects by itself, says so,
    // and then files the exam once.
    void windowSurvivesTheServer() {
        WindowFixture f(Layout::Small);
        logInTo(f, address(QStringLiteral("room")));
        QVERIFY(f.window->databaseOpen());
        auto* hint = f.control(roles::提示透明标签);
        const int exams = f.store.rowCount();
        f.control(roles::姓名编辑框)->setText(s("王五"));
        f.control(roles::性别编辑框)->setText(s("男"));
        f.control(roles::超声提示编辑框)->setPlainText(s("肝囊肿。"));

        QVERIFY(server.stop());
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(noticesOf(f.dialogs), QStringList{records::texts::kWriteCutOff});
        QCOMPARE(f.control(roles::姓名编辑框)->text(), s("王五"));
        QCOMPARE(f.control(roles::超声提示编辑框)->toPlainText(), s("肝囊肿。"));
        QTRY_COMPARE_WITH_TIMEOUT(hint->text(), records::texts::kConnectionLost, 5000);

        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(hint->text(), records::texts::kReconnected, 15000);
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(f.control(roles::记录备案按钮)->text(), s("记录成功！"));
        QCOMPARE(f.store.rowCount(), exams + 1);
        QCOMPARE(f.store.lastExam()->name, s("王五"));
    }

    // While a silent network keeps the server from answering, the window goes on at once:
    // the server is asked off the window thread.
    void windowNeverWaitsForASilentServer() {
        TcpRelay relay(server.port());
        WindowFixture f(Layout::Small);
        logInTo(f, QStringLiteral("postgresql://postgres@127.0.0.1:%1/lumeso").arg(relay.port()));
        QVERIFY(f.window->databaseOpen());
        // The relay drops the connection, then swallows every new one.
        relay.resume();
        relay.stall();
        QVERIFY(!f.store.treeRow(0));
        QVERIFY(f.store.connectionLost());
        QTRY_COMPARE_WITH_TIMEOUT(f.control(roles::提示透明标签)->text(), records::texts::kConnectionLost, 5000);
        // Through the next tries the events keep flowing: no wait of a second.
        QElapsedTimer running;
        running.start();
        qint64 longestGap = 0;
        for (qint64 last = 0; running.elapsed() < 4000;) {
            QTest::qWait(20);
            longestGap = std::max(longestGap, running.elapsed() - last);
            last = running.elapsed();
        }
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        relay.resume();
        QTRY_COMPARE_WITH_TIMEOUT(f.control(roles::提示透明标签)->text(), records::texts::kReconnected, 20000);
    }

    // "新建" on an address builds the exam tables in an empty database only.
    void createOnServer() {
        QVERIFY(server.createDatabase(QStringLiteral("fresh")));
        QVERIFY(server.createDatabase(QStringLiteral("busy")));
        QVERIFY(server.createDatabase(QStringLiteral("fresh_for_room")));
        QVERIFY(server.admin(QStringLiteral("busy"), {QStringLiteral("CREATE TABLE patients (id int)")}));
        const QList<std::pair<QString, QString>> cases = {
            {address(QStringLiteral("postgres"), QStringLiteral("fresh")), texts::kServerTablesCreated},
            {address(QStringLiteral("postgres"), QStringLiteral("fresh")), records::texts::kAlreadyCreated},
            {address(QStringLiteral("postgres"), QStringLiteral("busy")), records::texts::kOtherTables},
            {address(QStringLiteral("room"), QStringLiteral("fresh_for_room")), records::texts::kNoCreateRights},
            {address(QStringLiteral("room"), QStringLiteral("nosuch")), records::texts::kNoSuchDatabase},
        };
        for (const auto& [uri, words] : cases) {
            WindowFixture f(Layout::Small);
            f.control(roles::数据库编辑框)->setText(uri);
            f.control(roles::新建数据库按钮)->click();
            QVERIFY2(f.dialogs.fileDialogs.isEmpty(), qPrintable(uri));
            QCOMPARE(noticesOf(f.dialogs), QStringList{words});
        }
        WindowFixture f(Layout::Small);
        logInTo(f, address(QStringLiteral("postgres"), QStringLiteral("fresh")));
        QVERIFY(f.window->databaseOpen());
        QCOMPARE(f.store.rowCount(), 0);
    }
};

QTEST_MAIN(ServerWindowTest)
#include "test_server_window.moc"
