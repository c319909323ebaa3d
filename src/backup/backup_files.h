#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The files of a backup folder. Each copy of a database "检查.edb" is named after it and the
// moment it was made, "检查-20261214-013000.edb" ("-2", "-3" … appended when that name is
// taken), with its record of checks beside it ("….edb.校验"). A copy in the making has the
// ending ".备份中" and is never taken for a backup.
namespace lumeso::backup {

// Why a backup did not happen or did not complete. Every one leaves earlier backups as they
// were.
enum class Problem {
    None,
    NoFolder,
    FolderMissing,    // the folder does not exist (USB disk unplugged, share not connected)
    FolderReadOnly,   // no file can be made there
    FolderFull,       // the disk ran full
    FolderVanished,   // the folder went away while the copy was written
    WriteFailed,      // another write error
    AlreadyRunning,   // another backup of this database into this folder runs
    NotOpen,          // no database is open
    NotRoomDatabase,  // a department database on a server: the server backs it up
    ReadFailed,       // the database could not be read
    VerifyFailed,     // the new copy failed its checks and was removed
    Cancelled,
};

// The words for a problem (empty for None), with a note that earlier backups are untouched
// where a backup was tried.
QString problemMessage(Problem problem, const QString& folder);

// The problem an operating-system error (errno) of a write into the folder means.
Problem problemOfError(int error, const QString& folder);

inline const QString kRecordSuffix = QStringLiteral(".校验");
inline const QString kPartSuffix = QStringLiteral(".备份中");

// One copy found in a folder.
struct BackupName {
    QString fileName;
    QDateTime made;  // local time, to the second
    int serial = 1;  // 1, or the number appended to tell copies of the same second apart
};

// The base of the copies' names: the database file name without its ending.
QString baseName(const QString& databasePath);
// The name of a copy made at that moment with that serial.
QString backupFileName(const QString& base, const QDateTime& made, int serial);
// The copies of that database in the folder, oldest first.
QList<BackupName> listBackups(const QString& folder, const QString& base);

// The copies to remove so that the newest copy of each of the 7 latest days with a copy
// and of each of the 4 latest weeks (Monday to Sunday) with a copy are kept.
QStringList backupsToRemove(const QList<BackupName>& backups);

// Holds a lock on the folder for one database's backups while it lives; a second holder,
// in this or another process, is refused. A folder whose file system has no locks is used
// without one.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    Problem take(const QString& folder, const QString& base);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes the file's data to its disk; false on an error (errno set).
bool syncFile(const QString& path);
// Makes the names in a folder durable after a rename.
void syncFolder(const QString& folder);
// rename(2): replaces `to` at once; false with errno set.
bool renameFile(const QString& from, const QString& to);

}  // namespace lumeso::backup
