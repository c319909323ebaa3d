#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// Rewriting files that several processes share (the settings file, the personal template
// file). A writer holds an advisory lock on "<file>.lock" beside the file from reading it to
// replacing it, so no two read-modify-write cycles interleave. The new content goes to a
// temporary file in the same folder that is renamed over the old one: readers see the old
// file or the new one, never a mix, and a crash never leaves half a file.
namespace lumeso::files {

class WriteLock {
public:
    // Waits for other writers (at most a few seconds). Empty when the lock file cannot be
    // opened or created, or the lock stays taken.
    static std::optional<WriteLock> acquire(const QString& file);

    // The file the lock guards, a symbolic link resolved to the file it names.
    const QString& target() const { return m_target; }

    WriteLock(WriteLock&& other) noexcept;
    WriteLock& operator=(WriteLock&& other) noexcept;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock();

private:
    WriteLock(int fd, QString target) : m_fd(fd), m_target(std::move(target)) {}

    int m_fd = -1;
    QString m_target;
};

// Replaces the locked file with bytes. An existing file keeps its permission bits, and one
// this process may not write is left alone (false). Temporaries of the same file that an
// interrupted write left behind are removed first.
bool replace(const WriteLock& lock, const QByteArray& bytes);

// The same for a file no other process writes (no lock file beside it); earlier
// temporaries are left alone. A symbolic link at file is replaced itself: what it points
// to is never written.
bool replaceUnshared(const QString& file, const QByteArray& bytes);

// The whole content of a regular file (or of a link to one) of at most maxBytes bytes;
// empty for anything else: a missing file, a folder, a pipe or device (which could block
// or never end), a larger file, a read error.
std::optional<QByteArray> readRegularFile(const QString& file, qint64 maxBytes);

// Files the program reads whole as text (settings, templates) are never larger than this.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

}  // namespace lumeso::files
