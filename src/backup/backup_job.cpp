/*
 * Runs one backup of an open SQLite exam store into a folder, using SQLite's online backup API.
 * start() checks the folder and the store, takes the FolderLock, clears leftovers and opens a
 * scratch ".备份中" file. step() then copies pages until copied(), and completeCopy() finishes the
 * copy and fsyncs it. publish() verifies the scratch file against the fingerprint taken at
 * completion, writes the check record, renames the file to a free final name, syncs the folder and
 * prunes old copies. Every failure goes through abandon(), which the destructor also calls.
 */
#include "backup/backup_job.h"

#include "records/exam_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sqlite3.h>

namespace lumeso::backup {

namespace {

// Pages per step of a backup made at once: 16 MB with the usual page size.
constexpr int kPagesAtOnce = 4096;

}  // namespace

// m_now fixes the stamp for the whole job, so the scratch name and the final name share one
// second; "检查.edb" gives the base "检查".
BackupJob::BackupJob(const records::ExamStore& store, QString folder, QDateTime now)
    : m_store(store), m_folder(std::move(folder)), m_now(std::move(now)), m_base(baseName(store.path())) {}

BackupJob::~BackupJob() { abandon(); }

QString BackupJob::scratchPath() const {
    // The scratch file always uses serial 1. The folder lock keeps a second job for the same base
    // from using that name at the same time.
    return QDir(m_folder).filePath(backupFileName(m_base, m_now, 1) + kPartSuffix);
}

// The lock is taken before removeLeftovers, so a job never deletes the scratch file of another job
// that is still running.
Problem BackupJob::start() {
    if (m_folder.trimmed().isEmpty())
        return Problem::NoFolder;
    if (!m_store.isOpen())
        return Problem::NotOpen;
    sqlite3* source = sqliteHandleOf(m_store);
    if (!source)
        return Problem::NotRoomDatabase;
    if (!QFileInfo(m_folder).isDir())
        return Problem::FolderMissing;
    if (const Problem locked = m_lock.take(m_folder, m_base); locked != Problem::None)
        return locked;
    removeLeftovers();
    const QByteArray scratch = QFile::encodeName(scratchPath());
    // sqlite3_open_v2 can return a handle even when it fails. Its system errno is read when a
    // handle exists, and abandon later closes it.
    if (sqlite3_open_v2(scratch.constData(), &m_copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return failure(SQLITE_CANTOPEN, m_copy ? sqlite3_system_errno(m_copy) : 0);
    // The scratch file is thrown away on any failure, so it needs no journal of its own.
    sqlite3_exec(m_copy, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    m_backup = sqlite3_backup_init(m_copy, "main", source, "main");
    if (!m_backup)
        return failure(sqlite3_errcode(m_copy), sqlite3_system_errno(m_copy));
    return Problem::None;
}

Problem BackupJob::step(int pages) {
    // Calling step without a successful start reports WriteFailed.
    if (!m_backup)
        return Problem::WriteFailed;
    // The engine reports a failed write as an I/O error; why it failed (a full disk, a file
    // too large, a share gone) is the system's error of that write.
    errno = 0;
    const int result = sqlite3_backup_step(m_backup, pages);
    // errno is read right after the step, before any later call can overwrite it.
    const int error = errno;
    // The page counts are refreshed after every step, because the total changes when the source
    // grows during the copy.
    m_remaining = sqlite3_backup_remaining(m_backup);
    m_total = sqlite3_backup_pagecount(m_backup);
    switch (result) {
    case SQLITE_DONE:
        m_copied = true;
        return Problem::None;
    case SQLITE_OK:
    // BUSY and LOCKED mean a writer holds the source for now; the step made no progress, and the
    // caller simply steps again.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Problem::None;
    default:
        return failure(result, error);
    }
}

// For example, with 1000 pages in total and 250 remaining, the result is 75. The 100LL keeps large
// page counts from overflowing int.
int BackupJob::percent() const {
    if (m_copied)
        return 100;
    return m_total > 0 ? int(100LL * (m_total - m_remaining) / m_total) : 0;
}

Problem BackupJob::completeCopy() {
    // The store's fingerprint is taken while the backup handle is still open, before finish;
    // publish checks the copy against it.
    m_source = fingerprintOf(m_store);
    // sqlite3_backup_finish frees the handle whatever it returns, so m_backup is cleared before
    // the result is checked.
    const int finished = sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (finished != SQLITE_OK)
        return failure(finished, sqlite3_system_errno(m_copy));
    const int closed = sqlite3_close(m_copy);
    m_copy = nullptr;
    if (closed != SQLITE_OK)
        return Problem::WriteFailed;
    if (!syncFile(scratchPath()))
        return problemOfError(errno, m_folder);
    return Problem::None;
}

// The folder is checked first because a vanished folder can show up as any I/O error. Masking with
// 0xff strips extended codes: SQLITE_IOERR_WRITE (778) becomes SQLITE_IOERR (10).
Problem BackupJob::failure(int sqliteResult, int error) const {
    if (!QFileInfo(m_folder).isDir())
        return Problem::FolderVanished;
    const int primary = sqliteResult & 0xff;
    if (primary == SQLITE_FULL)
        return Problem::FolderFull;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return Problem::ReadFailed;
    if (error != 0)
        return problemOfError(error, m_folder);
    return Problem::WriteFailed;
}

// After the first call every member is cleared and the lock is released, so a second call, such as
// the destructor's after publish, removes nothing.
void BackupJob::abandon() {
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (m_copy)
        sqlite3_close(m_copy);
    m_copy = nullptr;
    // The scratch file is removed only while the lock is held. When start was refused with
    // AlreadyRunning, that path belongs to the other job.
    if (m_lock.held())
        QFile::remove(scratchPath());
    m_lock.release();
}

QString BackupJob::freeFinalPath() const {
    const QDir folder(m_folder);
    // Both the copy name and its record name must be free, so an orphaned record is never attached
    // to a new copy. If "…-013000.edb" exists, this returns "…-013000-2.edb".
    for (int serial = 1;; ++serial) {
        const QString path = folder.filePath(backupFileName(m_base, m_now, serial));
        if (!QFileInfo::exists(path) && !QFileInfo::exists(recordPathOf(path)))
            return path;
    }
}

void BackupJob::removeLeftovers() const {
    QDir folder(m_folder);
    for (const QString& name : folder.entryList({m_base + QStringLiteral("-*") + kPartSuffix}, QDir::Files))
        folder.remove(name);
    // A record whose copy is gone belongs to a backup cut off before its rename.
    for (const QString& name : folder.entryList({m_base + QStringLiteral("-*.edb") + kRecordSuffix}, QDir::Files))
        if (!folder.exists(name.chopped(kRecordSuffix.size())))
            folder.remove(name);
}

QStringList BackupJob::pruneOldCopies() const {
    QDir folder(m_folder);
    // Pruning runs after the rename, so the new copy counts as the newest of its day and its week.
    const QStringList removed = backupsToRemove(listBackups(m_folder, m_base));
    for (const QString& name : removed) {
        folder.remove(name);
        folder.remove(name + kRecordSuffix);
    }
    return removed;
}

Outcome BackupJob::publish(Problem problem, const std::stop_token& stop) {
    Outcome outcome{problem, m_folder, {}, {}, {}};
    // vanished must be computed before abandon releases the lock, because it tests held().
    const auto fail = [&](Problem met) {
        // A folder that was there when the copy began and is gone now went away meanwhile.
        const bool vanished = m_lock.held() && !QFileInfo(m_folder).isDir();
        abandon();
        outcome.problem = vanished ? Problem::FolderVanished : met;
        return outcome;
    };
    // A missing fingerprint means completeCopy never produced one; this is reported as
    // WriteFailed.
    if (problem != Problem::None || !m_source)
        return fail(problem == Problem::None ? Problem::WriteFailed : problem);
    const QString scratch = scratchPath();
    outcome.verification = verifyCopy(scratch, m_source, {}, stop);
    // A stop request wins over a failed verification and is reported as Cancelled.
    if (stop.stop_requested())
        return fail(Problem::Cancelled);
    if (!outcome.verification.passed())
        return fail(Problem::VerifyFailed);
    const QString path = freeFinalPath();
    // The record is written before the rename. A crash between the two leaves a record with no
    // copy, which removeLeftovers clears next time; a published copy never lacks its record.
    if (!writeRecord(recordPathOf(path), {*m_source, outcome.verification.sha256}))
        return fail(problemOfError(errno, m_folder));
    if (!renameFile(scratch, path)) {
        const Problem met = problemOfError(errno, m_folder);
        QFile::remove(recordPathOf(path));
        return fail(met);
    }
    syncFolder(m_folder);
    outcome.path = path;
    outcome.removed = pruneOldCopies();
    // The lock is released only after pruning, so no other job prunes this folder at the same
    // time. Since held() is then false, the destructor's abandon deletes nothing.
    m_lock.release();
    return outcome;
}

Outcome backupNow(const records::ExamStore& store, const QString& folder) {
    BackupJob job(store, folder);
    // Any problem skips the remaining steps and goes straight to publish, which abandons the job
    // and reports that problem.
    Problem problem = job.start();
    while (problem == Problem::None && !job.copied())
        problem = job.step(kPagesAtOnce);
    if (problem == Problem::None)
        problem = job.completeCopy();
    return job.publish(problem);
}

}  // namespace lumeso::backup
