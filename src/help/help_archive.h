#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

// The knowledge and help pages live in one compiled HTML help archive that the program carries
// in two versions (one per window layout) and writes beside its executable.
namespace lumeso::help {

enum class Shelf { Knowledge, Help };

struct HelpPage {
    QString path;     // inside the archive, "/参考值.htm"
    QString caption;  // the radio button's caption
    Shelf shelf;
};

// The fifteen pages, in the order of their radio buttons: ten knowledge pages, five help pages.
const std::vector<HelpPage>& pages();

// Lumeso超声工作站使用帮助.chm
QString archiveFileName();
QString archivePath(const QString& programFolder);

// The carried archive of a layout (1 small, 2 large) and its MD5 digest as 32 lower-case
// hexadecimal digits, the value the file on disk is compared with.
QByteArray embeddedArchive(int layout);
QString archiveDigest(int layout);
QString md5Hex(const QByteArray& bytes);

enum class EnsureOutcome { Current, Written, WriteFailed };

// Leaves the file alone when its digest is the layout's; otherwise (missing, damaged, the other
// layout's version) writes the layout's version in its place, all at once.
EnsureOutcome ensureArchive(const QString& path, int layout);

// its:<archive path>::<page path>, the address a browser box is given. Relative links inside a
// page resolve against it to other pages and pictures of the same archive.
QUrl pageAddress(const QString& archivePath, const QString& pagePath);

struct ArchiveLocation {
    QString archivePath;
    QString entryPath;  // "/参考值.htm", "/images/cable.png"
};
std::optional<ArchiveLocation> parseAddress(const QUrl& address);

// One opened archive file, read with chmlib.
class ChmFile {
public:
    static std::unique_ptr<ChmFile> open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    std::optional<QByteArray> read(const QString& entryPath) const;
    QStringList entries() const;  // every file entry, "/参考值.htm" …

private:
    struct Handle;
    explicit ChmFile(Handle* handle);
    Handle* m_handle;
};

// Serves the entries of addresses for a browser box of one layout. The file named by the
// address is read only while it is exactly that layout's carried version; anything else (missing,
// damaged, unwritable folder) is served from the carried copy, so a page never comes out blank
// and chmlib only ever reads archives this program built.
class HelpSource {
public:
    explicit HelpSource(int layout);
    ~HelpSource();

    std::optional<QByteArray> fetch(const QUrl& address);

    // Pages are GBK; decoded here rather than trusting the page's charset declaration.
    static QString decodePage(const QByteArray& bytes);

private:
    const ChmFile* carriedCopy();

    int m_layout;
    struct CarriedCopy;
    std::unique_ptr<CarriedCopy> m_carried;
};

}  // namespace lumeso::help
