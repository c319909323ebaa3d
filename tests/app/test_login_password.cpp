#include "app/login_password.h"
#include "app/raise_requests.h"
#include "app/settings.h"
#include "records/exam_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumeso;
using app::LoginPassword;
using app::Settings;
using records::ExamStore;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// The login password between the settings file and the exam database, and the knock of a
// second start on the running program.
class TestLoginPassword : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(u(name)); }

private slots:
    // A copy of the program with no settings file still asks for the database's password;
    // a database without one goes by the settings and receives their hash at the login.
    void databaseKeepsThePassword() {
        const QString database = path("库.edb");
        QVERIFY(ExamStore::create(database));
        Settings station(path("station.dll"));
        QVERIFY(station.setPassword(u("ab12")));
        ExamStore store;
        LoginPassword password(station, store);
        QCOMPARE(password.hashFor(database), station.passwordHash());
        QCOMPARE(store.open(database), records::OpenError::None);
        QVERIFY(password.keepInDatabase());
        QCOMPARE(store.passwordHash(), station.passwordHash());
        store.close();

        Settings fresh(path("fresh.dll"));
        ExamStore otherStore;
        LoginPassword copy(fresh, otherStore);
        QVERIFY(!copy.hashFor(database).isEmpty());
        QVERIFY(app::passwordMatches(copy.hashFor(database), u("ａｂ1 2")));
        QVERIFY(!app::passwordMatches(copy.hashFor(database), QString()));
        QCOMPARE(otherStore.open(database), records::OpenError::None);
        QVERIFY(copy.matches(u("ab12")));
        QVERIFY(!copy.matches(QString()));
        // A change reaches the database and the settings file; the empty text removes it.
        QVERIFY(copy.change(u("new")));
        QVERIFY(copy.matches(u("new")));
        QVERIFY(fresh.checkPassword(u("new")));
        QVERIFY(copy.change(QString()));
        QVERIFY(copy.matches(QString()));
        QVERIFY(!fresh.hasPassword());
        otherStore.close();
        // With neither keeping one, none is asked; a database without a hash goes by the settings.
        QVERIFY(copy.hashFor(database).isEmpty());
        QCOMPARE(password.hashFor(database), station.passwordHash());
        QCOMPARE(copy.hashFor(path("无.edb")), QString());
    }

    void changeRefusedByTheDatabaseChangesNothing() {
        const QString database = path("只读.edb");
        QVERIFY(ExamStore::create(database));
        QVERIFY(LoginPassword::writeInto(database, app::hashPassword(u("old")).value()));
        Settings settings(path("ro.dll"));
        QVERIFY(settings.setPassword(u("old")));
        ExamStore store;
        QCOMPARE(store.open(database, records::Access::ReadOnly), records::OpenError::None);
        LoginPassword password(settings, store);
        QVERIFY(!password.change(u("new")));
        QVERIFY(password.matches(u("old")));
        QVERIFY(settings.checkPassword(u("old")));
    }

    void secondStartRaisesTheFirst() {
        const QString marker = path("qtvbrmx-test.txt");
        QVERIFY(!app::RaiseRequests::askRunningInstance(marker, 200));
        app::RaiseRequests first(marker);
        QVERIFY(first.listening());
        QSignalSpy raised(&first, &app::RaiseRequests::raiseRequested);
        QVERIFY(app::RaiseRequests::askRunningInstance(marker));
        QVERIFY(raised.wait(2000));
        QCOMPARE(raised.size(), 1);
    }

    // A socket left behind by a program that ended does not keep the next one deaf.
    void staleSocketIsReplaced() {
        const QString marker = path("qtvbrmx-stale.txt");
        { app::RaiseRequests ended(marker); }
        QFile stale(app::RaiseRequests::socketPath(marker));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        app::RaiseRequests next(marker);
        QVERIFY(next.listening());
    }
};

QTEST_GUILESS_MAIN(TestLoginPassword)
#include "test_login_password.moc"
