// The department's archive when its server fails under the rooms: a server stopped at once
// in the middle of their writes, a network that swallows everything. Each call ends within
// its bound, in words; nothing reported filed is lost, nothing reported failed is there.

#include "records/deadline.h"
#include "records/exam_store.h"
#include "records/reconnector.h"
#include "records/texts.h"
#include "support/cli_run.h"
#include "support/postgres_server.h"
#include "support/tcp_relay.h"
#include "support/tree_rules.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using lumeso::records::ExamStore;
using lumeso::records::OpenError;
using lumeso::records::WriteError;
using lumeso::test::runCli;

namespace {

// A call may take its bound plus the start of a process and the connecting.
constexpr qint64 kCallLimitMs = (lumeso::records::kServerWaitSeconds + 3) * 1000;

lumeso::records::ExamForm examNamed(const QString& name) {
    lumeso::records::ExamForm exam;
    exam.name = name;
    exam.date = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    return exam;
}

// One line per call of a room's loop: exit status, milliseconds, name, last line of stderr.
struct Call {
    int status = 0;
    qint64 ms = 0;
    QString name;
    QString words;
};

}  // namespace

class TestServerFaults : public QObject {
    Q_OBJECT

    // Every commit reaches the log before it is acknowledged, as on a department's server.
    lumeso::test::PostgresServer server{QStringLiteral("synchronous_commit = on\n")};

private slots:
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.failure()));
        QVERIFY(server.createDatabase(QStringLiteral("stops")));
        QVERIFY(server.createDatabase(QStringLiteral("relayed")));
    }

    // Rooms archive and delete while the server is stopped at once and started again.
    void serverStopsDuringWrites() {
        const QString uri = server.uri(QStringLiteral("stops"));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), uri}).status, 0);
        constexpr int kOldExams = 30;
        QVERIFY(lumeso::test::fileOldMonth(uri, kOldExams));

        // Each loop times its calls and keeps the last line of what each said.
        const QString timed = QStringLiteral("s=$(date +%s%N); err=$(%1 2>&1 >/dev/null); rc=$?; e=$(date +%s%N); "
                                             "printf '%s\\t%s\\t%s\\t%s\\n' $rc $(( (e - s) / 1000000 )) \"%2\" "
                                             "\"$(printf '%s' \"$err\" | tail -n 1)\"");
        const QString cli = QStringLiteral("'%1'").arg(QStringLiteral(LUMESO_CLI));
        QList<QProcess*> rooms;
        const auto startRoom = [&rooms](const QString& loop) {
            auto* process = new QProcess;
            process->start(QStringLiteral("sh"), {QStringLiteral("-c"), loop});
            rooms << process;
        };
        constexpr int kCallsPerRoom = 25;
        for (int room = 0; room < 3; ++room)
            startRoom(QStringLiteral("for i in $(seq %1); do %2; done")
                          .arg(kCallsPerRoom)
                          .arg(timed.arg(cli
                                             + QStringLiteral(" db archive '%1' --date '2026-12-01 09:00:00' --name "
                                                              "房%2号$i")
                                                   .arg(uri)
                                                   .arg(room),
                                         QStringLiteral("房%1号$i").arg(room))));
        startRoom(QStringLiteral("for i in $(seq %1); do %2; done")
                      .arg(kCallsPerRoom)
                      .arg(timed.arg(cli + QStringLiteral(" db delete '%1' 2").arg(uri), QStringLiteral("删除"))));

        QThread::msleep(1500);
        QVERIFY2(server.stop(), qPrintable(server.failure()));
        QThread::msleep(1500);
        QVERIFY2(server.start(), qPrintable(server.failure()));

        QList<Call> calls;
        for (QProcess* process : rooms) {
            QVERIFY(process->waitForFinished(300000));
            for (const QString& line :
                 QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList fields = line.split(u'\t');
                calls << Call{fields.at(0).toInt(), fields.at(1).toLongLong(), fields.at(2), fields.value(3)};
            }
            delete process;
        }
        QCOMPARE(calls.size(), 4 * kCallsPerRoom);

        QStringList names;
        const QString fault = lumeso::test::readTree(uri, names);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QStringList cutWords = {lumeso::records::texts::kConnectionCut,
                                      lumeso::records::texts::kServerDown,
                                      QStringLiteral("记录失败！"),
                                      QStringLiteral("删除失败，数据库未改变")};
        int failures = 0;
        int deleted = 0;
        int deletesUnknown = 0;
        for (const Call& call : calls) {
            QVERIFY2(call.ms < kCallLimitMs, qPrintable(QStringLiteral("%1 took %2 ms").arg(call.name).arg(call.ms)));
            if (call.status != 0) {
                ++failures;
                QVERIFY2(cutWords.contains(call.words), qPrintable(call.name + u' ' + call.words));
            }
            // A cut between the server's commit and its reply leaves the room unable to know
            // the outcome: such a write may have happened although the room was told the cut.
            const bool outcomeUnknown = call.status != 0 && call.words == lumeso::records::texts::kConnectionCut;
            if (call.name == QStringLiteral("删除")) {
                deleted += call.status == 0 ? 1 : 0;
                deletesUnknown += outcomeUnknown ? 1 : 0;
                continue;
            }
            if (outcomeUnknown && names.contains(call.name))
                continue;
            QVERIFY2(names.contains(call.name) == (call.status == 0),
                     qPrintable(QStringLiteral("%1 said %2 (%3)").arg(call.name).arg(call.status).arg(call.words)));
        }
        QVERIFY2(failures > 0, "the stop came after the rooms were done");
        const qsizetype oldLeft = names.filter(QStringLiteral("旧")).size();
        QVERIFY2(oldLeft <= kOldExams - deleted && oldLeft >= kOldExams - deleted - deletesUnknown,
                 qPrintable(QStringLiteral("%1 old exams left, %2 deleted, %3 unknown")
                                .arg(oldLeft)
                                .arg(deleted)
                                .arg(deletesUnknown)));
    }

    // A network that swallows everything: the waiting call gives up within its bound and
    // says so, and the store connects again by itself once the way is clear.
    void swallowedConnection() {
        const QString direct = server.uri(QStringLiteral("relayed"));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), direct}).status, 0);
        lumeso::test::TcpRelay relay(server.port());
        QVERIFY(relay.port() > 0);
        const QString uri = QStringLiteral("postgresql://postgres@127.0.0.1:%1/relayed").arg(relay.port());

        ExamStore store;
        QCOMPARE(store.open(uri), OpenError::None);
        QVERIFY(store.archive(examNamed(QStringLiteral("通前"))));

        relay.stall();
        QElapsedTimer waited;
        waited.start();
        const auto cut = store.archive(examNamed(QStringLiteral("断时")));
        QVERIFY(waited.elapsed() < kCallLimitMs);
        QVERIFY(!cut);
        QCOMPARE(cut.error(), WriteError::ConnectionLost);
        QVERIFY(store.connectionLost());
        // Reads fail at once now, and so does connecting again while the way is blocked.
        waited.restart();
        QVERIFY(store.treeRows().isEmpty());
        QVERIFY(waited.elapsed() < 1000);
        waited.restart();
        const lumeso::test::CliRun blocked = runCli({QStringLiteral("db"), QStringLiteral("rows"), uri});
        QVERIFY(waited.elapsed() < kCallLimitMs);
        QCOMPARE(blocked.status, 2);
        QVERIFY2(blocked.err.startsWith(lumeso::records::texts::kServerDown), qPrintable(blocked.err));

        // A window closing while its question to the silent server is under way goes at once.
        {
            auto asking = std::make_unique<lumeso::records::Reconnector>(store);
            QSignalSpy lost(asking.get(), &lumeso::records::Reconnector::connectionLost);
            QVERIFY(lost.wait(3000));
            QTest::qWait(1500);
            waited.restart();
            asking.reset();
            QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        }

        // A window's store connects again by itself once the way is clear.
        lumeso::records::Reconnector reconnector(store);
        QSignalSpy lost(&reconnector, &lumeso::records::Reconnector::connectionLost);
        QSignalSpy back(&reconnector, &lumeso::records::Reconnector::reconnected);
        QVERIFY(lost.wait(3000));
        relay.resume();
        QVERIFY(back.wait(10000));
        QVERIFY(!store.connectionLost());
        QVERIFY(store.archive(examNamed(QStringLiteral("通后"))));
        QStringList names;
        for (const lumeso::records::TreeRow& row : store.treeRows())
            names << row.text;
        QCOMPARE(names,
                 QStringList({QStringLiteral("2026年"),
                              QStringLiteral("12月"),
                              QStringLiteral("14—通前"),
                              QStringLiteral("14—通后")}));
    }
};

QTEST_GUILESS_MAIN(TestServerFaults)
#include "test_server_faults.moc"
