#pragma once

#include "backup/backup_files.h"
#include "backup/verification.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_backup;

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::backup {

// What a backup came to.
struct Outcome {
    Problem problem = Problem::None;
    QString folder;
    QString path;  // the verified copy, when it succeeded
    Verification verification;
    QStringList removed;  // older copies removed afterwards

    bool succeeded() const { return problem == Problem::None; }
    QString message() const { return problemMessage(problem, folder); }
};

// One backup of an open exam store into a folder. The copy is read page by page through
// the store's own connection, which holds the file exclusively, so the store stays open and
// usable between steps: what it writes meanwhile goes into the copy as well. The copy is
// written under a scratch name and gets its name only once it is complete and verified;
// then older copies beyond those kept are removed. Destroying an unfinished job removes its
// scratch file and leaves the folder as it was.
//
//     BackupJob job(store, folder);
//     Problem problem = job.start();
//     while (problem == Problem::None && !job.copied()) problem = job.step(pages);
//     if (problem == Problem::None) problem = job.completeCopy();   // same thread, no event between
//     Outcome outcome = job.publish(problem);                       // any thread
class BackupJob {
public:
    BackupJob(const records::ExamStore& store, QString folder, QDateTime now = QDateTime::currentDateTime());
    ~BackupJob();
    BackupJob(const BackupJob&) = delete;
    BackupJob& operator=(const BackupJob&) = delete;

    // Checks the folder, takes its lock, removes scratch files left by an interrupted
    // backup and begins the copy.
    [[nodiscard]] Problem start();
    // Copies up to `pages` pages of the database.
    [[nodiscard]] Problem step(int pages);
    bool copied() const { return m_copied; }
    // Share of the pages copied, 0 to 100.
    int percent() const;
    // Once copied: takes the store's row count and last exam and closes the copy. Must follow
    // the last step before the store changes again.
    [[nodiscard]] Problem completeCopy();
    // Verifies the copy against what completeCopy() took, records its checksum beside it,
    // gives it its name and removes older copies. With a problem already met, removes the
    // scratch file and reports that problem; so too, as Cancelled, when `stop` is requested
    // during the verification.
    Outcome publish(Problem problem, const std::stop_token& stop = {});

private:
    // The problem of a failed call of the engine, with the system's error (errno) behind it.
    Problem failure(int sqliteResult, int error) const;
    void abandon();
    QString scratchPath() const;
    QString freeFinalPath() const;
    void removeLeftovers() const;
    QStringList pruneOldCopies() const;

    const records::ExamStore& m_store;
    QString m_folder;
    QDateTime m_now;
    QString m_base;
    FolderLock m_lock;
    sqlite3* m_copy = nullptr;
    sqlite3_backup* m_backup = nullptr;
    bool m_copied = false;
    int m_remaining = 0;
    int m_total = 0;
    std::optional<Fingerprint> m_source;
};

// A whole backup at once, for the command line.
Outcome backupNow(const records::ExamStore& store, const QString& folder);

}  // namespace lumeso::backup
