/*
 * Runs the command-line tool's db subcommands as separate processes over a fixture database that
 * is filled and then closed, checking exit status, printed text and the files left behind. Status
 * 0 is success and 2 is failure or refusal in every case here. Backups are also killed at random
 * moments, run as a user without write access, and run under a file-size limit, and each time
 * every copy under a final name must still verify.
 */
#include "backup_fixture.h"

#include "backup/verification.h"
#include "support/cli_run.h"
#include "support/file_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <unistd.h>

using namespace lumeso;
using lumeso::test::runCli;

namespace {

// Prefixes "db" so each call names just the subcommand and its arguments.
test::CliRun db(QStringList args) { return runCli(QStringList{QStringLiteral("db")} + args); }

// The copies under their final names in the folder.
QStringList finalCopies(const QString& folder) {
    // Full paths of the names listBackups accepts, so partial and record files are left out.
    QStringList copies;
    for (const backup::BackupName& copy : backup::listBackups(folder, QStringLiteral("检查")))
        copies << QDir(folder).filePath(copy.fileName);
    return copies;
}

// A fixture whose database is filled and closed again, for the command line to open.
void fillAndClose(BackupFixture& f, int exams, bool withPictures) {
    QVERIFY(f.fill(exams, withPictures));
    // The store is closed because the tool refuses a database this process holds, as
    // restoreRefusesDatabaseInUse shows.
    f.store.close();
}

}  // namespace

class BackupCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Backup, delete exams, restore: rows and exams as before, the replaced file kept.
    void roundTrip() {
        BackupFixture f;
        fillAndClose(f, 6, true);
        const QString rowsBefore = db({QStringLiteral("rows"), f.path}).out;
        const QString examBefore = db({QStringLiteral("show"), f.path, QStringLiteral("4")}).out;
        // The backup prints the new copy's path on standard output.
        const test::CliRun made = db({QStringLiteral("backup"), f.path, f.folder});
        QCOMPARE(made.status, 0);
        const QString copy = made.out.trimmed();
        // Exactly one copy exists, and it is the printed one.
        QCOMPARE(finalCopies(f.folder), QStringList{copy});

        const test::CliRun verified = db({QStringLiteral("verify"), copy});
        QCOMPARE(verified.status, 0);
        // Verify prints one line per check, opening first and checksum last.
        QVERIFY(verified.out.startsWith(QStringLiteral("打开数据库：通过\n完整性检查：通过（ok）\n行数：通过（")));
        QVERIFY(verified.out.endsWith(QStringLiteral("校验和：通过\n")));

        // Deleting exam 2 changes the rows, so the restore has something to undo.
        QCOMPARE(db({QStringLiteral("delete"), f.path, QStringLiteral("2")}).status, 0);
        QVERIFY(db({QStringLiteral("rows"), f.path}).out != rowsBefore);
        const test::CliRun restored = db({QStringLiteral("restore"), copy, f.path});
        QCOMPARE(restored.status, 0);
        // The restore prints where the replaced database was kept.
        QVERIFY(restored.out.startsWith(QStringLiteral("原数据库已保留为：") + f.path
                                        + QStringLiteral(".before-restore-")));
        QCOMPARE(db({QStringLiteral("rows"), f.path}).out, rowsBefore);
        QCOMPARE(db({QStringLiteral("show"), f.path, QStringLiteral("4")}).out, examBefore);
        // The kept path runs from where the database path starts in the output to its end; that
        // file still lacks the deleted exam.
        const QString kept = restored.out.mid(restored.out.indexOf(f.path)).trimmed();
        QVERIFY(db({QStringLiteral("rows"), kept}).out != rowsBefore);
    }

    // Bytes flipped in the middle of a copy: verify and restore both refuse it.
    void corruptedBackup() {
        BackupFixture f;
        fillAndClose(f, 8, true);
        const QString copy = db({QStringLiteral("backup"), f.path, f.folder}).out.trimmed();
        QByteArray bytes = test::readBytes(copy);
        // Eight bytes from the middle are inverted, so the copy's checksum must fail.
        for (qsizetype at = bytes.size() / 2; at < bytes.size() / 2 + 8; ++at)
            bytes[at] = char(~bytes.at(at));
        test::writeBytes(copy, bytes);

        const test::CliRun verified = db({QStringLiteral("verify"), copy});
        QCOMPARE(verified.status, 2);
        QVERIFY(verified.out.contains(QStringLiteral("校验和：未通过\n")));
        const QString rowsBefore = db({QStringLiteral("rows"), f.path}).out;
        const test::CliRun restored = db({QStringLiteral("restore"), copy, f.path});
        QCOMPARE(restored.status, 2);
        // Restore verifies first and refuses, leaving the database unchanged and no kept file.
        QVERIFY(restored.err.contains(QStringLiteral("备份未通过校验，未恢复，数据库未改变。")));
        QCOMPARE(db({QStringLiteral("rows"), f.path}).out, rowsBefore);
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*before-restore*")}), QStringList());
    }

    void restoreRefusesDatabaseInUse() {
        BackupFixture f;
        fillAndClose(f, 3, false);
        const QString copy = db({QStringLiteral("backup"), f.path, f.folder}).out.trimmed();
        // Opening the store here holds the database, so the tool must refuse to restore over it.
        QCOMPARE(f.store.open(f.path), records::OpenError::None);
        const test::CliRun restored = db({QStringLiteral("restore"), copy, f.path});
        QCOMPARE(restored.status, 2);
        QVERIFY(restored.err.contains(QStringLiteral("数据库正在被另一个程序使用")));
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*before-restore*")}), QStringList());
        // And a backup of a database another program holds is refused the same way.
        QCOMPARE(db({QStringLiteral("backup"), f.path, f.folder}).status, 2);
    }

    // kill -9 at random moments of backups: the copies already made stay intact, and no
    // half-written copy ever appears under a final name.
    void killedAtRandomMoments() {
        BackupFixture f;
        // Fifty exams with pictures make each backup long enough to be killed partway.
        fillAndClose(f, 50, true);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(db({QStringLiteral("backup"), f.path, f.folder}).status, 0);
        // At least 20 ms, so the random wait has a range to draw from.
        const qint64 wholeRun = std::max<qint64>(clock.elapsed(), 20);
        for (int attempt = 0; attempt < 10; ++attempt) {
            QProcess process;
            process.start(QStringLiteral(LUMESO_CLI),
                          {QStringLiteral("db"), QStringLiteral("backup"), f.path, f.folder});
            QVERIFY(process.waitForStarted());
            // A wait from 0 up to the length of a whole backup, inclusive.
            QTest::qWait(int(QRandomGenerator::global()->bounded(wholeRun + 1)));
            // QProcess::kill sends SIGKILL on Unix, so the tool gets no chance to clean up.
            process.kill();
            process.waitForFinished(20000);
            QCOMPARE(process.state(), QProcess::NotRunning);
            const QStringList copies = finalCopies(f.folder);
            // The first, uninterrupted copy must always be there.
            QVERIFY(!copies.isEmpty());
            for (const QString& copy : copies) {
                const backup::Verification verification = backup::verifyBackup(copy);
                QVERIFY2(verification.passed(), qPrintable(copy + u'\n' + verification.text()));
                // A final copy must already have its record file beside it.
                QVERIFY(!verification.checks.last().detail.contains(QStringLiteral("没有备份记录文件")));
            }
        }
        // The next backup clears what the killed ones left.
        QCOMPARE(db({QStringLiteral("backup"), f.path, f.folder}).status, 0);
        for (const QString& name : BackupFixture::filesIn(f.folder))
            QVERIFY2(!name.endsWith(backup::kPartSuffix), qPrintable(name));
    }

    // A folder that cannot be written and a disk that runs full: words, and the earlier
    // copies as they were.
    void readOnlyAndFullFolders() {
        BackupFixture f;
        fillAndClose(f, 10, true);
        QCOMPARE(db({QStringLiteral("backup"), f.path, f.folder}).status, 0);
        const QStringList earlier = BackupFixture::filesIn(f.folder);

        // Root writes anywhere: the read-only folder is tried as the unprivileged user nobody.
        const QString cli = QStringLiteral(LUMESO_CLI);
        const QStringList backupArgs = {QStringLiteral("db"), QStringLiteral("backup"), f.path, f.folder};
        QProcess readOnly;
        // The temporary folder is opened to others so the unprivileged user can reach the backup
        // folder.
        QFile::setPermissions(f.dir.path(), QFile::permissions(f.dir.path()) | QFile::ExeOther | QFile::ReadOther);
        QFile::setPermissions(f.folder, QFile::permissions(f.folder) & ~(QFile::WriteOther | QFile::WriteGroup));
        // Root ignores permissions, so the tool is run as uid and gid 65534 with no extra groups.
        if (::geteuid() == 0) {
            readOnly.start(QStringLiteral("setpriv"),
                           QStringList{QStringLiteral("--reuid=65534"),
                                       QStringLiteral("--regid=65534"),
                                       QStringLiteral("--clear-groups"),
                                       cli}
                               + backupArgs);
        } else {
            // Otherwise the owner keeps only read and execute on the folder.
            QFile::setPermissions(f.folder, QFile::ReadOwner | QFile::ExeOwner);
            readOnly.start(cli, backupArgs);
        }
        QVERIFY(readOnly.waitForFinished(20000));
        QCOMPARE(readOnly.exitCode(), 2);
        const QString readOnlyWords = QString::fromUtf8(readOnly.readAllStandardError());
        // The error names the folder and says earlier backups are unaffected.
        QVERIFY2(readOnlyWords.contains(QStringLiteral("备份文件夹不能写入：") + f.folder), qPrintable(readOnlyWords));
        QVERIFY(readOnlyWords.contains(QStringLiteral("以前的备份未受影响。")));
        // Owner write is given back before the full-disk case.
        QFile::setPermissions(f.folder, QFile::permissions(f.folder) | QFile::WriteOwner);

        // The largest file a process may write stands in for a full disk.
        QProcess full;
        full.start(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\""), cli}
                + backupArgs);
        QVERIFY(full.waitForFinished(20000));
        QCOMPARE(full.exitCode(), 2);
        const QString fullWords = QString::fromUtf8(full.readAllStandardError());
        QVERIFY2(fullWords.contains(QStringLiteral("备份文件夹所在的磁盘已满：") + f.folder), qPrintable(fullWords));
        // The failed backup adds nothing, and the earlier copies still verify.
        QCOMPARE(BackupFixture::filesIn(f.folder), earlier);
        for (const QString& copy : finalCopies(f.folder))
            QVERIFY(backup::verifyBackup(copy).passed());
    }

    void usage() {
        // Backup with no folder argument fails with status 2.
        QCOMPARE(db({QStringLiteral("backup"), QStringLiteral("x.edb")}).status, 2);
        QCOMPARE(db({QStringLiteral("verify"), QStringLiteral("/nonexistent/x.edb")}).status, 2);
        // An unopenable file stops verification after the first check, with a single failed line.
        QCOMPARE(db({QStringLiteral("verify"), QStringLiteral("/nonexistent/x.edb")}).out,
                 QStringLiteral("打开数据库：未通过（数据库不正确！）\n"));
    }
};

QTEST_GUILESS_MAIN(BackupCommandTest)
#include "test_backup_command.moc"
