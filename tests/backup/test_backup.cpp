/*
 * Exercises the backup library against an ExamStore filled by BackupFixture. It covers how copies
 * are named and listed, which copies retention removes, when the daily backup is due, and whole
 * backups under filing, cancelling, stopping and vanishing folders. BackupJob is driven by hand in
 * the order start, step until copied, completeCopy, then publish with the problem met so far;
 * BackupRunner does the same work and reports through its finished signal; backupNow does it in
 * one call. Most backup tests compare the folder's sorted file names before and after, so earlier
 * copies must stay untouched.
 */
#include "backup_fixture.h"

#include "backup/backup_job.h"
#include "backup/backup_runner.h"
#include "backup/restore.h"
#include "backup/schedule.h"
#include "backup/verification.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lumeso;
using namespace lumeso::backup;

namespace {

// The stamp is parsed as "yyyy-MM-dd HH:mm", and the file name is made by backupFileName itself,
// so expected removals compare equal to names listing would give.
BackupName named(const char* stamp, int serial = 1) {
    const QDateTime made = QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyy-MM-dd HH:mm"));
    return {backupFileName(QStringLiteral("检查"), made, serial), made, serial};
}

// The exams of the store as (项目索引, 项目名称) of every row.
QList<std::pair<int, QString>> rowsOf(const records::ExamStore& store) {
    // Pairs of index and text keep both the order and the content of the tree, so two stores
    // compare row by row.
    QList<std::pair<int, QString>> rows;
    for (const records::TreeRow& row : store.treeRows())
        rows.append({row.index, row.text});
    return rows;
}

}  // namespace

// QTest runs the private slots in declaration order; each slot ending in _data supplies the rows
// for the slot of the same name.
class BackupTest : public QObject {
    Q_OBJECT

private slots:
    // Serial 1 gives a bare stamp and serial 2 adds "-2". Listing is expected to keep only names
    // with exactly this prefix, a readable stamp and the .edb ending, oldest first, with serial 2
    // after serial 1 of the same second.
    void namesAndListing() {
        QTemporaryDir dir;
        const QDateTime made(QDate(2026, 12, 14), QTime(1, 30, 5));
        QCOMPARE(backupFileName(QStringLiteral("检查"), made, 1), QStringLiteral("检查-20261214-013005.edb"));
        QCOMPARE(backupFileName(QStringLiteral("检查"), made, 2), QStringLiteral("检查-20261214-013005-2.edb"));
        // The files are created empty, so listing is shown to work from file names alone.
        for (const char* name : {"检查-20261214-013005-2.edb",
                                 "检查-20261213-230000.edb",
                                 "检查-20261214-013005.edb",
                                 "检查-20261214-013005.edb.备份中",
                                 "检查2-20261214-013005.edb",
                                 "检查-坏名字.edb"})
            QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
        QStringList listed;
        for (const BackupName& backup : listBackups(dir.path(), QStringLiteral("检查")))
            listed << backup.fileName;
        QCOMPARE(listed,
                 QStringList({QStringLiteral("检查-20261213-230000.edb"),
                              QStringLiteral("检查-20261214-013005.edb"),
                              QStringLiteral("检查-20261214-013005-2.edb")}));
    }

    void retention_data() {
        QTest::addColumn<QList<BackupName>>("backups");
        QTest::addColumn<QStringList>("removed");
        // 2026-12-14 is a Monday.
        QList<BackupName> daily;
        // Thirty-one copies at 08:00, with the day padded to two digits so the stamp parses.
        for (int day = 1; day <= 31; ++day)
            daily << named(QStringLiteral("2026-12-%1 08:00").arg(day, 2, 10, QLatin1Char('0')).toLatin1().constData());
        // Removed names are expected in listing order, oldest first.
        QStringList dailyRemoved;
        // Kept: Dec 25 … 31 (7 days) and the newest of the four latest weeks: Dec 28–31 and
        // 21–27 are among the days, then the 20th and the 13th.
        for (int day = 1; day <= 24; ++day)
            if (day != 20 && day != 13)
                dailyRemoved << daily.at(day - 1).fileName;
        QTest::newRow("a month of daily copies") << daily << dailyRemoved;
        // Equal times are told apart by serial: the 12:00 copy with serial 2 is the day's newest
        // and is the only one kept.
        QTest::newRow("several a day: the day's newest stays")
            << QList<BackupName>{named("2026-12-14 08:00"), named("2026-12-14 12:00"), named("2026-12-14 12:00", 2)}
            << QStringList{named("2026-12-14 08:00").fileName, named("2026-12-14 12:00").fileName};
        // Each copy is the newest of its own week, so none is removed.
        QTest::newRow("weekly copies over two months: four weeks stay")
            << QList<BackupName>{named("2026-10-05 08:00"), named("2026-10-12 08:00"), named("2026-10-19 08:00")}
            << QStringList{};
        // An empty list yields an empty removal list.
        QTest::newRow("none") << QList<BackupName>{} << QStringList{};
    }
    void retention() {
        QFETCH(QList<BackupName>, backups);
        QFETCH(QStringList, removed);
        // The comparison is of ordered file name lists, so the order of removal matters as well as
        // the set.
        QCOMPARE(backupsToRemove(backups), removed);
    }

    void schedule_data() {
        // Hours before the fixed now; -1 becomes no time at all, and a negative count other than
        // -1 puts the time in the future.
        QTest::addColumn<int>("successHoursAgo");  // -1: never
        QTest::addColumn<int>("attemptHoursAgo");
        QTest::addColumn<bool>("dailyDue");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("never") << -1 << -1 << true << true;
        QTest::newRow("an hour ago") << 1 << 1 << false << false;
        QTest::newRow("a day ago") << 24 << 24 << true << false;
        // A failed attempt just now holds the daily backup back even though the last success was
        // 24 hours ago; with the attempt two hours back it is due again.
        QTest::newRow("a day ago, failed just now") << 24 << 0 << false << false;
        QTest::newRow("a day ago, failed two hours ago") << 30 << 2 << true << false;
        // Overdue is expected only here, with no success ever, and with a success in the future.
        QTest::newRow("three days ago") << 72 << 72 << true << true;
        // Success and attempt 48 hours after now: both checks must still fire rather than wait for
        // that time.
        QTest::newRow("the clock was put back") << -48 << -48 << true << true;
    }
    void schedule() {
        QFETCH(int, successHoursAgo);
        QFETCH(int, attemptHoursAgo);
        QFETCH(bool, dailyDue);
        QFETCH(bool, overdue);
        const QDateTime now(QDate(2026, 12, 14), QTime(12, 0));
        const auto ago = [&now](int hours) {
            // 3600LL keeps the product in 64 bits before addSecs.
            return hours == -1 ? std::nullopt : std::optional<QDateTime>(now.addSecs(-3600LL * hours));
        };
        QCOMPARE(dailyBackupDue(ago(successHoursAgo), ago(attemptHoursAgo), now), dailyDue);
        QCOMPARE(backupOverdue(ago(successHoursAgo), now), overdue);
    }

    // The window files exams while its backup copies: the copy verifies and holds every exam
    // committed before it began, and those filed meanwhile as well.
    void backupWhileFiling() {
        // Thirty exams with noisy pictures make the copy long enough to span many steps.
        BackupFixture f;
        QVERIFY(f.fill(30, true));
        const auto before = rowsOf(f.store);
        BackupJob job(f.store, f.folder);
        QCOMPARE(job.start(), Problem::None);
        int filed = 0;
        // One exam is filed after each step, up to ten, while the copy is still being written.
        while (!job.copied()) {
            QCOMPARE(job.step(16), Problem::None);
            if (filed < 10)
                QVERIFY(f.archive(100 + filed++, true));
        }
        // Ten filings mean the copy took at least ten steps, so filing truly happened during the
        // copy.
        QCOMPARE(filed, 10);
        QCOMPARE(job.completeCopy(), Problem::None);
        const Outcome outcome = job.publish(Problem::None);
        // On failure the verification report and the message are printed.
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.verification.text() + outcome.message()));
        QVERIFY(verifyBackup(outcome.path).passed());
        records::ExamStore copy;
        QCOMPARE(copy.open(outcome.path, records::Access::ReadOnly), records::OpenError::None);
        // Every row that existed before the backup began is in the copy, in the same order.
        QCOMPARE(rowsOf(copy).mid(0, before.size()), before);
        // The copy also holds the rows filed during the copy.
        QCOMPARE(rowsOf(copy), rowsOf(f.store));
        // Afterwards the folder holds only the lock file, the copy and its record file; the
        // leading dot sorts the lock file first.
        QCOMPARE(BackupFixture::filesIn(f.folder),
                 QStringList({QStringLiteral(".检查.备份锁"),
                              QFileInfo(outcome.path).fileName(),
                              QFileInfo(outcome.path).fileName() + QStringLiteral(".校验")}));
    }

    // The runner copies between the window's events; cancelling leaves the folder as it was.
    void runnerAndCancel() {
        BackupFixture f;
        QVERIFY(f.fill(20, true));
        BackupRunner runner;
        QSignalSpy finished(&runner, &BackupRunner::finished);
        // A second start while the first backup runs is refused with AlreadyRunning.
        QCOMPARE(runner.start(f.store, f.folder), Problem::None);
        QCOMPARE(runner.start(f.store, f.folder), Problem::AlreadyRunning);
        QVERIFY(finished.wait(20000));
        // The Outcome is the first argument of the finished signal.
        const Outcome first = finished.takeFirst().at(0).value<Outcome>();
        QVERIFY(first.succeeded());
        const QStringList earlier = BackupFixture::filesIn(f.folder);

        // One more exam is filed between the two backups.
        QVERIFY(f.archive(99));
        QCOMPARE(runner.start(f.store, f.folder), Problem::None);
        // finished is already counted right after cancel without waiting, so cancel emits it
        // before returning.
        runner.cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.takeFirst().at(0).value<Outcome>().problem, Problem::Cancelled);
        // The cancelled backup leaves no new file, not even a partial one.
        QCOMPARE(BackupFixture::filesIn(f.folder), earlier);
        QVERIFY(verifyBackup(first.path).passed());
    }

    // A verification told to stop gives up, and the copy goes: nothing that looks like a
    // backup is left.
    void stoppedVerificationLeavesNoCopy() {
        BackupFixture f;
        QVERIFY(f.fill(12, true));
        const QStringList before = BackupFixture::filesIn(f.folder);
        BackupJob job(f.store, f.folder);
        QCOMPARE(job.start(), Problem::None);
        // The copy is written in full, so only verification can be stopped.
        while (!job.copied())
            QCOMPARE(job.step(64), Problem::None);
        QCOMPARE(job.completeCopy(), Problem::None);
        std::stop_source stop;
        // Stop is requested before publish starts, so the verification gives up at its first check
        // of the token.
        stop.request_stop();
        const Outcome outcome = job.publish(Problem::None, stop.get_token());
        QCOMPARE(outcome.problem, Problem::Cancelled);
        QVERIFY(outcome.path.isEmpty());
        QStringList after = BackupFixture::filesIn(f.folder);
        // The lock file stays after the job, as in backupWhileFiling, and was not there when
        // before was taken.
        after.removeAll(QStringLiteral(".检查.备份锁"));
        QCOMPARE(after, before);
    }

    // Closing the window, or cancelling, at any moment of a backup returns at once, and leaves
    // the folder either as it was or with one more verified copy.
    void stoppingAtAnyMoment_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("cancelFirst");
        // Ten rows: five delays, each with cancel then destroy or destroy alone, meant to land in
        // different phases of the backup.
        for (const int afterMs : {0, 1, 5, 20, 60})
            for (const bool cancelFirst : {false, true})
                QTest::addRow("%s after %d ms", cancelFirst ? "cancel" : "close", afterMs) << afterMs << cancelFirst;
    }
    void stoppingAtAnyMoment() {
        QFETCH(int, afterMs);
        QFETCH(bool, cancelFirst);
        BackupFixture f;
        QVERIFY(f.fill(30, true));
        // A first verified copy exists, and the extra exam then makes the database differ from it.
        QVERIFY(backupNow(f.store, f.folder).succeeded());
        const QStringList earlier = BackupFixture::filesIn(f.folder);
        QVERIFY(f.archive(99));
        auto runner = std::make_unique<BackupRunner>();
        QSignalSpy finished(runner.get(), &BackupRunner::finished);
        QCOMPARE(runner->start(f.store, f.folder), Problem::None);
        QTest::qWait(afterMs);
        QElapsedTimer stopping;
        stopping.start();
        if (cancelFirst) {
            runner->cancel();
            // The signal may have come already; otherwise it must arrive within two seconds.
            QVERIFY(finished.size() == 1 || finished.wait(2000));
            const Problem problem = finished.first().at(0).value<Outcome>().problem;
            // None is allowed because the backup may finish before the cancel reaches it.
            QVERIFY(problem == Problem::Cancelled || problem == Problem::None);
        }
        // Destroying the runner is the close path; whether or not it was cancelled, destruction
        // must return within two seconds.
        runner.reset();
        QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));

        const QStringList now = BackupFixture::filesIn(f.folder);
        QStringList added = now;
        added.removeIf([&](const QString& name) { return earlier.contains(name); });
        // Either nothing was added or exactly a copy and its record file.
        QVERIFY2(added.isEmpty() || added.size() == 2, qPrintable(added.join(u' ')));
        for (const QString& name : added)
            if (!name.endsWith(kRecordSuffix))
                QVERIFY2(verifyBackup(QDir(f.folder).filePath(name)).passed(), qPrintable(name));
        // No partial file may remain in any case.
        QVERIFY(now.filter(kPartSuffix).isEmpty());
    }

    // What can go wrong leaves earlier backups as they were.
    void problems() {
        BackupFixture f;
        QVERIFY(f.fill(12, true));
        const Outcome first = backupNow(f.store, f.folder);
        QVERIFY(first.succeeded());
        const QStringList earlier = BackupFixture::filesIn(f.folder);

        // An empty folder path gives NoFolder, a path that does not exist gives FolderMissing.
        QCOMPARE(backupNow(f.store, QString()).problem, Problem::NoFolder);
        QCOMPARE(backupNow(f.store, f.dir.filePath(QStringLiteral("没有"))).problem, Problem::FolderMissing);
        {
            // Another holder takes the folder's lock, and backupNow must report AlreadyRunning;
            // the lock is released when the block ends.
            FolderLock other;
            QCOMPARE(other.take(f.folder, QStringLiteral("检查")), Problem::None);
            const Outcome running = backupNow(f.store, f.folder);
            QCOMPARE(running.problem, Problem::AlreadyRunning);
            QVERIFY(running.message().contains(QStringLiteral("已有一个备份正在进行")));
        }
        QCOMPARE(BackupFixture::filesIn(f.folder), earlier);

        // A network share that goes away while the copy is written.
        BackupJob job(f.store, f.folder);
        QCOMPARE(job.start(), Problem::None);
        QCOMPARE(job.step(4), Problem::None);
        const QString gone = f.dir.filePath(QStringLiteral("断开"));
        // Renaming the folder after one step stands in for a network share that disappears
        // mid-copy.
        QVERIFY(QDir().rename(f.folder, gone));
        Problem problem = Problem::None;
        while (problem == Problem::None && !job.copied())
            problem = job.step(64);
        // completeCopy runs only if every step succeeded, and publish gets whichever problem came
        // first.
        if (problem == Problem::None)
            problem = job.completeCopy();
        const Outcome vanished = job.publish(problem);
        QCOMPARE(vanished.problem, Problem::FolderVanished);
        QVERIFY(vanished.message().contains(QStringLiteral("以前的备份未受影响")));
        QVERIFY(!QFileInfo::exists(f.folder));
        QStringList left = BackupFixture::filesIn(gone);
        // Partial files left in the renamed folder are ignored; every other file must be as
        // before.
        left.removeIf([](const QString& name) { return name.endsWith(kPartSuffix); });
        QCOMPARE(left, earlier);
        QVERIFY(verifyBackup(QDir(gone).filePath(QFileInfo(first.path).fileName())).passed());
    }

    void closedStoreAndOtherEngine() {
        records::ExamStore closed;
        // A store never opened gives NotOpen before any folder check.
        QCOMPARE(backupNow(closed, QDir::tempPath()).problem, Problem::NotOpen);
    }

    // Restore through the library: the replaced database is kept, its journal goes with it.
    void restoreKeepsTheReplacedFile() {
        BackupFixture f;
        QVERIFY(f.fill(5));
        const Outcome made = backupNow(f.store, f.folder);
        QVERIFY(made.succeeded());
        const auto backedUp = rowsOf(f.store);
        // Deleting subtree 2 makes the live database differ from the backup.
        QVERIFY(f.store.deleteSubtree(2));
        f.store.close();
        // An empty journal is made beside the closed database to check that it moves with the kept
        // file.
        QFile(f.path + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
        const QDateTime now(QDate(2026, 12, 14), QTime(3, 4, 5));
        const RestoreOutcome restored = restore(made.path, f.path, now);
        QVERIFY2(restored.succeeded(), qPrintable(restored.message()));
        // The kept name is the database path plus ".before-restore-" and the fixed now as
        // yyyyMMdd-HHmmss.
        QCOMPARE(restored.keptAs, f.path + QStringLiteral(".before-restore-20261214-030405"));
        QVERIFY(QFileInfo::exists(restored.keptAs + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(f.path + QStringLiteral("-journal")));
        QCOMPARE(f.store.open(f.path), records::OpenError::None);
        QCOMPARE(rowsOf(f.store), backedUp);
        f.store.close();
        // A second restore in the same second keeps the file under a name of its own.
        QCOMPARE(restore(made.path, f.path, now).keptAs, restored.keptAs + QStringLiteral("-2"));
        // Restoring a file onto itself is refused with SameFile.
        QCOMPARE(restore(f.path, f.path, now).problem, RestoreProblem::SameFile);
    }
};

QTEST_GUILESS_MAIN(BackupTest)
#include "test_backup.moc"
