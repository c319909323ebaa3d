#include "backup/restore.h"

#include "backup/backup_files.h"
#include "backup/texts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

namespace lumeso::backup {

namespace {

// Holds a database file the way the workstation does while it has it open, so that no
// program opens it while it is replaced. A file that is no database is not held, and not
// refused either: a damaged database is what a restore is for.
class DatabaseHold {
public:
    explicit DatabaseHold(const QString& path) {
        if (!QFileInfo::exists(path))
            return;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        const int begun = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        m_inUse = (begun & 0xff) == SQLITE_BUSY || (begun & 0xff) == SQLITE_LOCKED;
        if (begun == SQLITE_OK)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~DatabaseHold() { sqlite3_close(m_db); }
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;
    bool inUse() const { return m_inUse; }

private:
    sqlite3* m_db = nullptr;
    bool m_inUse = false;
};

// Copies the file and returns the SHA-256 of what was written; empty on a failure.
QByteArray copyWithChecksum(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 kChunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return {};
        hash.addData(chunk);
    }
    if (!target.flush())
        return {};
    target.close();
    return syncFile(to) ? hash.result() : QByteArray();
}

QString freeKeptPath(const QString& databasePath, const QDateTime& now) {
    const QString stem =
        databasePath + QStringLiteral(".before-restore-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem;
    for (int serial = 2; QFileInfo::exists(path); ++serial)
        path = stem + QStringLiteral("-%1").arg(serial);
    return path;
}

// The database under a second name: a hard link where the file system has them, else a copy.
bool keep(const QString& databasePath, const QString& keptPath) {
    if (::link(QFile::encodeName(databasePath).constData(), QFile::encodeName(keptPath).constData()) == 0)
        return true;
    return QFile::copy(databasePath, keptPath) && syncFile(keptPath);
}

}  // namespace

QString RestoreOutcome::message() const {
    switch (problem) {
    case RestoreProblem::None:
        return keptAs.isEmpty() ? QString() : texts::restoreKept(keptAs);
    case RestoreProblem::BackupFailsVerification:
        return texts::kRestoreRefused;
    case RestoreProblem::InUse:
        return texts::kRestoreInUse;
    case RestoreProblem::SameFile:
        return texts::kRestoreSameFile;
    case RestoreProblem::WriteFailed:
        return texts::kRestoreFailed;
    }
    return {};
}

RestoreOutcome restore(const QString& backupPath, const QString& databasePath, const QDateTime& now) {
    RestoreOutcome outcome;
    const QFileInfo database(databasePath);
    if (database.exists() && database.canonicalFilePath() == QFileInfo(backupPath).canonicalFilePath()) {
        outcome.problem = RestoreProblem::SameFile;
        return outcome;
    }
    outcome.verification = verifyBackup(backupPath);
    if (!outcome.verification.passed()) {
        outcome.problem = RestoreProblem::BackupFailsVerification;
        return outcome;
    }
    const DatabaseHold hold(databasePath);
    if (hold.inUse()) {
        outcome.problem = RestoreProblem::InUse;
        return outcome;
    }
    const QString scratch = databasePath + QStringLiteral(".恢复中");
    const QByteArray written = copyWithChecksum(backupPath, scratch);
    if (written.isEmpty() || written != outcome.verification.sha256) {
        QFile::remove(scratch);
        // A backup that changed between its verification and the copy is not the one proven.
        outcome.problem = written.isEmpty() ? RestoreProblem::WriteFailed : RestoreProblem::BackupFailsVerification;
        return outcome;
    }
    QString kept;
    if (database.exists()) {
        kept = freeKeptPath(databasePath, now);
        if (!keep(databasePath, kept)) {
            QFile::remove(kept);
            QFile::remove(scratch);
            outcome.problem = RestoreProblem::WriteFailed;
            return outcome;
        }
    }
    // A journal belongs to the file it was written for: it goes with the replaced database
    // before the copy takes its place, so the copy is never read with it.
    const QString journal = databasePath + QStringLiteral("-journal");
    const QString keptJournal = (kept.isEmpty() ? freeKeptPath(databasePath, now) : kept) + QStringLiteral("-journal");
    const bool journalMoved = QFileInfo::exists(journal) && renameFile(journal, keptJournal);
    if (!renameFile(scratch, databasePath)) {
        if (journalMoved)
            renameFile(keptJournal, journal);
        QFile::remove(scratch);
        if (!kept.isEmpty())
            QFile::remove(kept);
        outcome.problem = RestoreProblem::WriteFailed;
        return outcome;
    }
    syncFolder(database.absolutePath());
    outcome.keptAs = kept;
    return outcome;
}

}  // namespace lumeso::backup
