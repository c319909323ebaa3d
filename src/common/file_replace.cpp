#include "common/file_replace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace lumeso::files {

namespace {

// Another writer holds the lock for one read-modify-write of a small file; a writer that
// keeps it longer than this is stuck, and waiting on would hang the caller.
constexpr int kLockWaitMs = 10000;
constexpr int kLockPollMs = 2;
// "<file>.partial-" followed by this many random letters.
const QString kTemporaryMarker = QStringLiteral(".partial-");
constexpr int kTemporaryRandomLength = 6;
constexpr int kTemporaryNameAttempts = 100;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// A link that resolves to an existing file is followed, so the lock and the temporary sit beside
// the real file and the rename replaces that file rather than the link; a dangling link is kept as
// given.
QString resolved(const QString& file) {
    const QFileInfo info(file);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return file;
}

QString randomLetters() {
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < kTemporaryRandomLength; ++i)
        text += QChar(letters[QRandomGenerator::global()->bounded(int(std::size(letters) - 1))]);
    return text;
}

// Only the prefix plus exactly six characters matches, e.g. settings.ini.partial-aB3xY9, so a
// longer name that merely starts the same way is left alone.
bool isTemporaryOf(const QString& candidate, const QString& prefix) {
    return candidate.size() == prefix.size() + kTemporaryRandomLength && candidate.startsWith(prefix);
}

void removeStaleTemporaries(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = info.fileName() + kTemporaryMarker;
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporaryOf(name, prefix))
            QFile::remove(folder.filePath(name));
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // An interrupted write is retried; a zero-length write counts as failure so the loop
        // cannot spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

std::optional<WriteLock> WriteLock::acquire(const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    QString target = resolved(file);
    // Read access is enough for flock, so a lock file another user created serves as well.
    const int fd = ::open(
        nativePath(target + QStringLiteral(".lock")).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    const QDeadlineTimer deadline(kLockWaitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Any error other than a held lock or a signal ends the wait at once, as does the
        // deadline.
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            return std::nullopt;
        }
        QThread::msleep(kLockPollMs);
    }
    return WriteLock(fd, std::move(target));
}

WriteLock::WriteLock(WriteLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_target(std::move(other.m_target)) {}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_target = std::move(other.m_target);
    }
    return *this;
}

WriteLock::~WriteLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool replace(const WriteLock& lock, const QByteArray& bytes) {
    removeStaleTemporaries(lock.target());
    return replaceUnshared(lock.target(), bytes);
}

bool replaceUnshared(const QString& file, const QByteArray& bytes) {
    const QByteArray targetPath = nativePath(file);
    struct stat old {};
    // A link is replaced like a missing file: by a new file of default permissions.
    const bool exists = ::lstat(targetPath.constData(), &old) == 0 && !S_ISLNK(old.st_mode);
    // An existing folder, device or unwritable file is refused before anything is created.
    if (exists && (!S_ISREG(old.st_mode) || ::access(targetPath.constData(), W_OK) != 0))
        return false;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = nativePath(file + kTemporaryMarker + randomLetters());
        // O_EXCL fails on a name already taken, so a clash with another temporary just draws new
        // letters; any other error ends the attempt at once.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The old permission bits are copied before writing, and fsync puts the data on disk before
    // the rename makes it visible, so a crash leaves either the old file or the complete new one.
    const bool written = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.constData(), targetPath.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

std::optional<QByteArray> readRegularFile(const QString& file, qint64 maxBytes) {
    // Opening without blocking: a pipe put in the file's place would wait for a writer.
    const int fd = ::open(nativePath(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> content;
    // fstat on the opened descriptor checks the very file that will be read, not whatever the path
    // names a moment later.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        bool failed = false;
        while (done < bytes.size() && !failed) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                break;  // the file shrank while being read: taken as far as it went
            failed = n < 0;
            done += failed ? 0 : n;
        }
        bytes.truncate(done);
        if (!failed)
            content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

}  // namespace lumeso::files
