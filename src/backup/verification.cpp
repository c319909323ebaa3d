/*
 * Proves a backup copy and keeps the proof beside it. fingerprintOf() reads a store's row count
 * and its last exam, reduced to an index, a time text and a SHA-256 digest. writeRecord() stores
 * that fingerprint with the file's checksum in a small line-based record file, and readRecord()
 * parses it back. verifyCopy() opens the copy read-only, runs the engine's integrity check,
 * compares the fingerprint and hashes the whole file. The integrity check and the hash both watch
 * a stop_token. verifyBackup() verifies a file later from its record file, or from the file alone.
 */
#include "backup/verification.h"

#include "backup/backup_files.h"
#include "backup/texts.h"
#include "records/exam_store.h"
#include "records/schema.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <sqlite3.h>

namespace lumeso::backup {

namespace {

// Every field is streamed in a fixed order and the bytes are hashed. Changing the order or the
// field list changes every digest, so last-exam checks against existing record files would then
// fail.
QByteArray digestOf(const records::ExamRecord& exam) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << exam.number << exam.index << exam.parent << exam.itemName << exam.name << exam.sex << exam.ageUnit
        << exam.age << exam.addressKind << exam.address << exam.department << exam.description << exam.conclusion
        << exam.remarks << exam.requestingDoctor << exam.examiningDoctor << records::wallClockText(exam.time)
        << exam.picture;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// With no last exam, a fixed word takes the place of the index and time.
QString lastExamText(const Fingerprint& print) {
    if (!print.lastExamIndex)
        return QStringLiteral("无");
    return QStringLiteral("项目索引 %1，%2").arg(*print.lastExamIndex).arg(print.lastExamTime);
}

// "name：通过" for a check without a source to compare with.
Check shown(const QString& name, const QString& detail) { return {name, true, detail}; }

// The detail shows what was found, and also the source's value when they differ.
Check compared(const QString& name, bool equal, const QString& found, const QString& expected) {
    if (equal)
        return {name, true, found + QStringLiteral("，与原数据库相同")};
    return {name, false, QStringLiteral("%1，原数据库为 %2").arg(found, expected)};
}

// Engine instructions between two looks at whether the check should stop: a small part of
// a millisecond.
constexpr int kInstructionsBetweenLooks = 10000;

// A nonzero return makes SQLite interrupt the running statement. exec() then fails, and the
// integrity result becomes the "cannot check" line.
int stopRequested(void* stop) { return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0; }

QString integrityResult(const records::ExamStore& store, const std::stop_token& stop) {
    // The check reads the whole file, minutes for a large one: the engine interrupts it once
    // the work is told to stop.
    sqlite3* engine = sqliteHandleOf(store);
    // For another engine there is no handle and no interruption: the check then runs to its end.
    if (engine)
        sqlite3_progress_handler(engine, kInstructionsBetweenLooks, stopRequested, const_cast<std::stop_token*>(&stop));
    QStringList lines;
    {
        QSqlQuery query(store.database());
        query.setForwardOnly(true);
        // The argument caps the output at 20 problem lines; a sound file yields exactly one "ok"
        // row.
        if (!query.exec(QStringLiteral("PRAGMA integrity_check(20)"))) {
            lines << QStringLiteral("无法检查");
        } else {
            while (query.next())
                lines << query.value(0).toString();
        }
    }
    // The handler points at the caller's token, so it must be cleared before returning, or a later
    // statement on this connection would read a dangling pointer.
    if (engine)
        sqlite3_progress_handler(engine, 0, nullptr, nullptr);
    // Only a single "ok" line joins to exactly "ok", which is what verifyCopy() tests for.
    return lines.join(QStringLiteral("；"));
}

// Read at a time for the checksum, between two looks at whether to stop.
constexpr qint64 kHashBlockBytes = 1 << 20;

// Each record line starts with one of these keys and its fields are separated by single spaces.
const QByteArray kRowsKey = "rows";
const QByteArray kLastExamKey = "last-exam";
const QByteArray kSha256Key = "sha256";

}  // namespace

Fingerprint fingerprintOf(const records::ExamStore& store) {
    Fingerprint print;
    print.rows = store.rowCount();
    // Without a last exam, lastExamIndex stays empty and the time and digest stay empty too.
    if (const std::optional<records::ExamRecord> exam = store.lastExam()) {
        print.lastExamIndex = exam->index;
        print.lastExamTime = records::wallClockText(exam->time);
        print.lastExamDigest = digestOf(*exam);
    }
    return print;
}

QString recordPathOf(const QString& backupPath) { return backupPath + kRecordSuffix; }

std::optional<BackupRecord> readRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    BackupRecord record;
    bool hasRows = false;
    // Unknown lines are skipped, and a repeated key overwrites the earlier value.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 2 && fields.at(0) == kRowsKey) {
            record.fingerprint.rows = fields.at(1).toInt(&hasRows);
        } else if (fields.size() == 2 && fields.at(0) == kSha256Key) {
            record.sha256 = QByteArray::fromHex(fields.at(1));
        } else if (fields.size() == 5 && fields.at(0) == kLastExamKey) {
            // An index that does not parse becomes 0 rather than rejecting the record.
            record.fingerprint.lastExamIndex = fields.at(1).toInt();
            record.fingerprint.lastExamTime = QString::fromUtf8(fields.at(2) + ' ' + fields.at(3));
            record.fingerprint.lastExamDigest = QByteArray::fromHex(fields.at(4));
        }
    }
    // A record counts only with a parsed row count and a checksum of exactly 32 bytes, the size of
    // a SHA-256 digest.
    if (!hasRows || record.sha256.size() != 32)
        return std::nullopt;
    return record;
}

bool writeRecord(const QString& path, const BackupRecord& record) {
    QByteArray text = kRowsKey + ' ' + QByteArray::number(record.fingerprint.rows) + '\n';
    // The last-exam line is written only when there is a last exam, matching readRecord(), which
    // then leaves the index empty.
    if (record.fingerprint.lastExamIndex)
        text += kLastExamKey + ' ' + QByteArray::number(*record.fingerprint.lastExamIndex) + ' '
                + record.fingerprint.lastExamTime.toUtf8() + ' ' + record.fingerprint.lastExamDigest.toHex() + '\n';
    text += kSha256Key + ' ' + record.sha256.toHex() + '\n';
    const QString scratch = path + kPartSuffix;
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (written && syncFile(scratch) && renameFile(scratch, path))
        return true;
    // QFile::remove may change errno, so the failure's errno is restored for the caller, as the
    // header promises.
    const int error = errno;
    QFile::remove(scratch);
    errno = error;
    return false;
}

bool Verification::passed() const {
    // A verification with no checks never passes, so an empty result cannot count as proof.
    if (checks.isEmpty())
        return false;
    for (const Check& check : checks)
        if (!check.passed)
            return false;
    return true;
}

QString Verification::text() const {
    QString out;
    for (const Check& check : checks) {
        out += check.name + QStringLiteral("：") + (check.passed ? texts::kPassed : texts::kFailed);
        if (!check.detail.isEmpty())
            out += QStringLiteral("（") + check.detail + QStringLiteral("）");
        out += u'\n';
    }
    return out;
}

// Stopping or a read error returns an empty array, which never equals a real 32-byte checksum, so
// the checksum check then fails.
QByteArray fileSha256(const QString& path, const std::stop_token& stop) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The buffer is not zero-filled; only the `read` bytes actually read are hashed.
    QByteArray block(kHashBlockBytes, Qt::Uninitialized);
    for (;;) {
        if (stop.stop_requested())
            return {};
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            return {};
        if (read == 0)
            return hash.result();
        hash.addData(QByteArrayView(block.constData(), read));
    }
}

// The QSQLITE driver exposes its connection as a QVariant holding a sqlite3 pointer. The type name
// is checked before the cast, so any other content yields null.
sqlite3* sqliteHandleOf(const records::ExamStore& store) {
    const QSqlDatabase db = store.database();
    if (db.driverName() != QStringLiteral("QSQLITE") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

Verification verifyCopy(const QString& path, const std::optional<Fingerprint>& expected,
                        const QByteArray& expectedSha256, const std::stop_token& stop) {
    Verification result;
    {
        // The copy is opened in its own block, so it is closed again before the file is hashed.
        records::ExamStore copy;
        const records::OpenError error = copy.open(path, records::Access::ReadOnly, records::Reads::Once);
        // A copy that fails to open, or would need the upgrade question, fails at once with a
        // single check. Only the message's first line, up to the first CR, is kept.
        if (error != records::OpenError::None || copy.needsUpgradeQuestion()) {
            result.checks.append({texts::kCheckOpens, false, records::openErrorMessage(error).split(u'\r').first()});
            return result;
        }
        result.checks.append(shown(texts::kCheckOpens, {}));
        const QString integrity = integrityResult(copy, stop);
        result.checks.append({texts::kCheckIntegrity, integrity == QStringLiteral("ok"), integrity});
        result.found = fingerprintOf(copy);
    }
    const QString rows = QString::number(result.found.rows);
    const QString last = lastExamText(result.found);
    if (expected) {
        result.checks.append(
            compared(texts::kCheckRows, result.found.rows == expected->rows, rows, QString::number(expected->rows)));
        // The time is not compared on its own; it is part of the digest, and Fingerprint's
        // operator== ignores it the same way.
        const bool sameLast = result.found.lastExamIndex == expected->lastExamIndex
                              && result.found.lastExamDigest == expected->lastExamDigest;
        result.checks.append(compared(texts::kCheckLastExam, sameLast, last, lastExamText(*expected)));
    } else {
        result.checks.append(shown(texts::kCheckRows, rows));
        result.checks.append(shown(texts::kCheckLastExam, last));
    }
    // The hash is always taken, so callers such as restore() can compare the checksum later. A
    // check is added only when an expected checksum was given.
    result.sha256 = fileSha256(path, stop);
    if (!expectedSha256.isEmpty())
        result.checks.append({texts::kCheckChecksum, result.sha256 == expectedSha256, {}});
    return result;
}

Verification verifyBackup(const QString& path) {
    const std::optional<BackupRecord> record = readRecord(recordPathOf(path));
    if (!record) {
        Verification result = verifyCopy(path, std::nullopt);
        // The note about the missing record is added only when the copy opened, so a copy that
        // fails to open still shows its single failed check.
        if (!result.checks.isEmpty() && result.checks.first().passed)
            result.checks.append(shown(texts::kCheckChecksum, texts::kNoRecord));
        return result;
    }
    return verifyCopy(path, record->fingerprint, record->sha256);
}

}  // namespace lumeso::backup
