#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

struct sqlite3;

namespace lumeso::records {
class ExamStore;
}

// What proves a copy: the engine's integrity check, the row count and the last exam equal
// to the database it was made from, and a checksum of the whole file. The checks that need
// the source are kept in a record file beside the copy, so that a copy can be proven later
// (a flipped byte in a picture passes the integrity check, never the checksum).
namespace lumeso::backup {

// The state of an exam database that a copy must show.
struct Fingerprint {
    int rows = 0;
    std::optional<int> lastExamIndex;  // 项目索引 of the table's last row when it is an exam
    QString lastExamTime;              // its 时间
    QByteArray lastExamDigest;         // SHA-256 over every field of it, picture included

    bool operator==(const Fingerprint& other) const {
        return rows == other.rows && lastExamIndex == other.lastExamIndex && lastExamDigest == other.lastExamDigest;
    }
};

Fingerprint fingerprintOf(const records::ExamStore& store);

// The record file beside a copy: its fingerprint and checksum.
struct BackupRecord {
    Fingerprint fingerprint;
    QByteArray sha256;
};
QString recordPathOf(const QString& backupPath);
std::optional<BackupRecord> readRecord(const QString& path);
// Written under a scratch name, synced and renamed; false (errno set) when it could not be.
[[nodiscard]] bool writeRecord(const QString& path, const BackupRecord& record);

struct Check {
    QString name;
    bool passed = false;
    QString detail;
};

struct Verification {
    QList<Check> checks;
    Fingerprint found;
    QByteArray sha256;  // of the file as read

    bool passed() const;
    // One "name：通过 (detail)" line each, CR-free, for the command line and the window.
    QString text() const;
};

// Checks the file: it opens as an exam database, passes the integrity check, and, when
// given, its rows and last exam equal `expected` and its checksum `expectedSha256`. Runs
// on any thread; gives up within moments once `stop` is requested (the checks then fail).
Verification verifyCopy(const QString& path, const std::optional<Fingerprint>& expected,
                        const QByteArray& expectedSha256 = {}, const std::stop_token& stop = {});
// Checks a copy against the record file beside it; without one, only what the file shows.
Verification verifyBackup(const QString& path);

// SHA-256 of a whole file; empty when it cannot be read or `stop` was requested meanwhile.
QByteArray fileSha256(const QString& path, const std::stop_token& stop = {});

// The engine's handle behind a room's store connection; none for another engine.
sqlite3* sqliteHandleOf(const records::ExamStore& store);

}  // namespace lumeso::backup
