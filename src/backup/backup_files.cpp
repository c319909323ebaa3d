/*
 * Turns backup problems and system errors into the user's words, names a database's copies by base
 * name and second, reads them back from the folder in time order, and picks which old copies to
 * prune. It also holds the POSIX helpers the backup job uses to publish a copy that survives a
 * power cut: a per-database folder lock through flock, fsync of a file and of a folder, and
 * rename. backupFileName and listBackups must agree on the name: both use kStampFormat and
 * kExtension, and the regular expression in listBackups mirrors the string that backupFileName
 * builds.
 */
#include "backup/backup_files.h"

#include "backup/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace lumeso::backup {

namespace {

const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString kExtension = QStringLiteral(".edb");

// The note goes on its own line after a CR LF, below the problem's own words.
QString withNote(const QString& message) { return message + QStringLiteral("\r\n") + texts::kUntouched; }

}  // namespace

QString problemMessage(Problem problem, const QString& folder) {
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::NoFolder:
        return texts::kNoFolder;
    case Problem::FolderMissing:
        return withNote(texts::folderMissing(folder));
    case Problem::FolderReadOnly:
        return withNote(texts::folderReadOnly(folder));
    case Problem::FolderFull:
        return withNote(texts::folderFull(folder));
    case Problem::FolderVanished:
        return withNote(texts::folderVanished(folder));
    case Problem::WriteFailed:
        return withNote(texts::writeFailed(folder));
    case Problem::AlreadyRunning:
        return texts::kAlreadyRunning;
    case Problem::NotOpen:
        return texts::kNotOpen;
    case Problem::NotRoomDatabase:
        return texts::kNotRoomDatabase;
    case Problem::ReadFailed:
        return withNote(texts::kReadFailed);
    case Problem::VerifyFailed:
        return withNote(texts::kVerifyFailed);
    case Problem::Cancelled:
        return withNote(texts::kCancelled);
    }
    return {};
}

// Only the default case looks at the disk: an EIO while the folder still exists gives WriteFailed,
// but the same error after a USB disk was pulled out gives FolderVanished.
Problem problemOfError(int error, const QString& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Problem::FolderFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Problem::FolderReadOnly;
    default:
        return QFileInfo(folder).isDir() ? Problem::WriteFailed : Problem::FolderVanished;
    }
}

QString baseName(const QString& databasePath) { return QFileInfo(databasePath).completeBaseName(); }

QString backupFileName(const QString& base, const QDateTime& made, int serial) {
    // Serial 1 adds nothing, so the first copy of a second is "检查-20261214-013000.edb" and the
    // second one is "检查-20261214-013000-2.edb".
    const QString serialText = serial > 1 ? QStringLiteral("-%1").arg(serial) : QString();
    return base + u'-' + made.toString(kStampFormat) + serialText + kExtension;
}

QList<BackupName> listBackups(const QString& folder, const QString& base) {
    // The base is escaped so that dots or brackets in a database name match literally. The glob
    // below only narrows the list; this pattern rejects part files and records, whose names go on
    // past ".edb".
    const QRegularExpression pattern(
        QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+))?\\.edb$").arg(QRegularExpression::escape(base)));
    QList<BackupName> found;
    const QStringList names = QDir(folder).entryList({base + QStringLiteral("-*") + kExtension}, QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QDateTime made = QDateTime::fromString(match.captured(1), kStampFormat);
        if (!made.isValid())
            continue;
        // A name with no serial group has serial 1, as backupFileName writes it.
        found.append({name, made, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    // Sorting by name would be wrong: "…-013000-2.edb" sorts before "…-013000.edb" because '-' is
    // lower than '.', and "-10" sorts before "-2".
    std::sort(found.begin(), found.end(), [](const BackupName& a, const BackupName& b) {
        return std::pair(a.made, a.serial) < std::pair(b.made, b.serial);
    });
    return found;
}

QStringList backupsToRemove(const QList<BackupName>& backups) {
    constexpr int kDays = 7;
    constexpr int kWeeks = 4;
    std::set<QString> kept;
    std::set<QDate> days;
    std::set<std::pair<int, int>> weeks;
    // Newest first: the first copy met of a day or week is that day's or week's newest.
    for (auto it = backups.crbegin(); it != backups.crend(); ++it) {
        const QDate day = it->made.date();
        int weekYear = 0;
        // weekNumber gives the ISO week together with its own year, so 29 December can fall in
        // week 1 of the next year. Pairing the week with weekYear keeps weeks of different years
        // apart.
        const int week = day.weekNumber(&weekYear);
        if (!days.contains(day) && int(days.size()) < kDays) {
            days.insert(day);
            kept.insert(it->fileName);
        }
        if (!weeks.contains({weekYear, week}) && int(weeks.size()) < kWeeks) {
            weeks.insert({weekYear, week});
            kept.insert(it->fileName);
        }
    }
    QStringList removed;
    // The names come back in the input order, oldest first.
    for (const BackupName& backup : backups)
        if (!kept.contains(backup.fileName))
            removed.append(backup.fileName);
    return removed;
}

FolderLock::~FolderLock() { release(); }

// Any earlier descriptor is released first, so calling take again does not leak it. The hidden
// lock file is named per base, so backups of different databases into one folder do not block each
// other.
Problem FolderLock::take(const QString& folder, const QString& base) {
    release();
    const QString path = QDir(folder).filePath(u'.' + base + QStringLiteral(".备份锁"));
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // An open failure is read like a write error: for example EACCES in a read-only folder gives
    // FolderReadOnly.
    if (m_fd < 0)
        return problemOfError(errno, folder);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return Problem::None;
    const int error = errno;
    // Release closes the descriptor, so held() is false after AlreadyRunning. In the unlocked
    // fallthrough below, held() stays true.
    if (error == EWOULDBLOCK) {
        release();
        return Problem::AlreadyRunning;
    }
    // ENOLCK, EINVAL, EOPNOTSUPP: a file system without locks; the backup goes on without.
    return Problem::None;
}

void FolderLock::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    // errno is restored after close, so the caller's problemOfError sees the error from fsync and
    // not one from close.
    errno = error;
    return synced;
}

void syncFolder(const QString& folder) {
    // With O_DIRECTORY the open fails when the path is not a folder. Syncing the folder makes the
    // new directory entry from the rename durable.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some network file systems refuse to sync a folder; the rename stands all the same.
    (void)::fsync(fd);
    ::close(fd);
}

bool renameFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace lumeso::backup
