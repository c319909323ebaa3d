// A department's server with a synchronous streaming standby: the primary dies while rooms
// file, the standby is promoted, and the rooms go on filing through their two-host address
// without anything else changed; no exam a room was told was filed is lost.

#include "support/cli_run.h"
#include "support/postgres_server.h"
#include "support/tree_rules.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

using lumeso::test::PostgresServer;
using lumeso::test::runCli;

class TestFailover : public QObject {
    Q_OBJECT

    // Every commit is acknowledged only once it reached the standby's log.
    PostgresServer primary{QStringLiteral("synchronous_commit = on\nwal_level = replica\nmax_wal_senders = 4\n")};

private slots:
    void standbyTakesOver() {
        QVERIFY2(primary.isRunning(), qPrintable(primary.failure()));
        // The CLI's db create lays out the exam tables before the standby is made from the
        // primary.
        QVERIFY(primary.createDatabase(QStringLiteral("lumeso")));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), primary.uri(QStringLiteral("lumeso"))}).status,
                 0);
        // The standby's name is the one synchronous_standby_names is set to next, which makes it
        // the synchronous standby.
        PostgresServer standby(PostgresServer::StandbyOf{primary, QStringLiteral("lumeso_standby")});
        QVERIFY2(standby.isRunning(), qPrintable(standby.failure()));
        QVERIFY2(primary.admin(QStringLiteral("postgres"),
                               {QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = 'lumeso_standby'"),
                                QStringLiteral("SELECT pg_reload_conf()")}),
                 qPrintable(primary.failure()));
        // The DO block raises until pg_stat_replication reports a synchronous standby, so admin
        // fails and qWaitFor retries for up to 30 seconds. Filing must not start before this,
        // since commits would not yet wait for the standby.
        QVERIFY(QTest::qWaitFor(
            [this] {
                return primary.admin(
                    QStringLiteral("postgres"),
                    {QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_stat_replication "
                                    "WHERE sync_state = 'sync') THEN RAISE 'not yet'; END IF; END $$")});
            },
            30000));

        // Both hosts sit in one URI with target_session_attrs=read-write, so libpq connects only
        // to a writable server. After promotion the rooms reach the standby through the same
        // address.
        const QString uri = QStringLiteral("postgresql://postgres@127.0.0.1:%1,127.0.0.1:%2/lumeso"
                                           "?target_session_attrs=read-write")
                                .arg(primary.port())
                                .arg(standby.port());
        // Three rooms of 40 calls make 120 archives, each with a name unique across rooms, such as
        // 房1号7.
        constexpr int kRooms = 3;
        constexpr int kCallsPerRoom = 40;
        QList<QProcess*> rooms;
        for (int room = 0; room < kRooms; ++room) {
            auto* process = new QProcess;
            // Each call prints its exit status and the exam's name on one line; the CLI's own
            // output is discarded.
            process->start(QStringLiteral("sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("for i in $(seq %1); do '%2' db archive '%3' --date '2026-12-14 09:00:00' "
                                           "--name 房%4号$i >/dev/null 2>&1; echo \"$? 房%4号$i\"; done")
                                .arg(kCallsPerRoom)
                                .arg(QStringLiteral(LUMESO_CLI), uri)
                                .arg(room)});
            rooms << process;
        }
        // Lets the loops file for a while before the primary dies, then leaves half a second with
        // no writable server before promotion.
        QThread::msleep(1500);
        QVERIFY2(primary.stop(), qPrintable(primary.failure()));
        QThread::msleep(500);
        QVERIFY2(standby.promote(), qPrintable(standby.failure()));

        QStringList acknowledged;
        QStringList lastCalls;
        for (QProcess* process : rooms) {
            QVERIFY(process->waitForFinished(300000));
            const QStringList lines =
                QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            // One line per call, whatever its outcome.
            QCOMPARE(lines.size(), kCallsPerRoom);
            // Status 0 means the room was told the exam was filed; mid(2) drops the status and the
            // space, leaving the name.
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("0 ")))
                    acknowledged << line.mid(2);
            lastCalls << lines.last();
            delete process;
        }
        // Filing went on on the new primary: each room's last exam was filed.
        for (const QString& last : lastCalls)
            QVERIFY2(last.startsWith(QLatin1String("0 ")), qPrintable(last));

        QStringList names;
        const QString fault = lumeso::test::readTree(uri, names);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Every acknowledged name must be in the tree read back through the two-host address, now
        // served by the new primary.
        for (const QString& name : acknowledged)
            QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" was acknowledged and is lost")));
        // Fewer than 120 acknowledged calls shows the outage really did hit some calls during
        // filing.
        QVERIFY(acknowledged.size() < kRooms * kCallsPerRoom);
    }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "test_failover.moc"
