/*
 * Finds, checks, writes and reads the compiled help archive. Each layout's archive is carried as a
 * Qt resource, and its MD5 digest is compared with the file on disk; ensureArchive rewrites the
 * file when they differ. Page addresses use the its: scheme with the archive path and entry joined
 * by ::, and parseAddress splits them back apart. HelpSource::fetch reads from the disk file only
 * while it matches the carried version, and otherwise from a temporary copy of the carried bytes,
 * both through ChmFile's chmlib wrapper.
 */
#include "help/help_archive.h"

#include "common/file_replace.h"
#include "common/gbk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <chm_lib.h>

namespace lumeso::help {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kSeparator = QStringLiteral("::");

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file on disk is exactly the layout's carried archive. Only a regular file of
// the carried archive's size is read: any other cannot match, and a pipe or a device in its
// place would block or never end.
bool isCarriedVersion(const QString& path, int layout) {
    const std::optional<QByteArray> bytes = files::readRegularFile(path, embeddedArchive(layout).size());
    return bytes && md5Hex(*bytes) == archiveDigest(layout);
}

// Layout 1 maps to the small resource, and every other value maps to the large one.
QString resourceOf(int layout) {
    return layout == 1 ? QStringLiteral(":/help/small.chm") : QStringLiteral(":/help/large.chm");
}

}  // namespace

const std::vector<HelpPage>& pages() {
    static const std::vector<HelpPage> table = {
        {u("/参考值.htm"), u("参考值"), Shelf::Knowledge},
        {u("/头颅.htm"), u("头颅"), Shelf::Knowledge},
        {u("/颈部.htm"), u("颈部"), Shelf::Knowledge},
        {u("/胸部.htm"), u("胸部"), Shelf::Knowledge},
        {u("/腹部.htm"), u("腹部"), Shelf::Knowledge},
        {u("/外阴.htm"), u("外阴"), Shelf::Knowledge},
        {u("/四肢.htm"), u("四肢"), Shelf::Knowledge},
        {u("/体表.htm"), u("体表"), Shelf::Knowledge},
        {u("/妇科.htm"), u("妇科"), Shelf::Knowledge},
        {u("/孕产.htm"), u("孕产"), Shelf::Knowledge},
        {u("/帮助首页.htm"), u("欢迎使用"), Shelf::Help},
        {u("/物理连接.htm"), u("设备连接"), Shelf::Help},
        {u("/软件使用.htm"), u("软件使用"), Shelf::Help},
        {u("/技术支持.htm"), u("技术支持"), Shelf::Help},
        {u("/其他软件.htm"), u("其他软件"), Shelf::Help},
    };
    return table;
}

QString archiveFileName() { return u("Lumeso超声工作站使用帮助.chm"); }

QString archivePath(const QString& programFolder) { return QDir(programFolder).filePath(archiveFileName()); }

QByteArray embeddedArchive(int layout) { return readWhole(resourceOf(layout)); }

QString md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString archiveDigest(int layout) {
    // Both digests are computed by hashing the resources on the first call, whichever layout that
    // call asks for. Later calls reuse them.
    static const QString small = md5Hex(embeddedArchive(1));
    static const QString large = md5Hex(embeddedArchive(2));
    return layout == 1 ? small : large;
}

EnsureOutcome ensureArchive(const QString& path, int layout) {
    if (isCarriedVersion(path, layout))
        return EnsureOutcome::Current;
    // Any mismatch, including a missing file, leads to a full rewrite with the layout's bytes.
    return files::replaceUnshared(path, embeddedArchive(layout)) ? EnsureOutcome::Written : EnsureOutcome::WriteFailed;
}

QUrl pageAddress(const QString& archivePath, const QString& pagePath) {
    QUrl address;
    address.setScheme(QStringLiteral("its"));
    // DecodedMode stores the characters as given. For example, /opt/x/help.chm with /参考值.htm gives
    // the path /opt/x/help.chm::/参考值.htm.
    address.setPath(archivePath + kSeparator + pagePath, QUrl::DecodedMode);
    return address;
}

std::optional<ArchiveLocation> parseAddress(const QUrl& address) {
    if (address.scheme() != QLatin1String("its"))
        return std::nullopt;
    const QString path = address.path(QUrl::FullyDecoded);
    // The split is at the last ::. A path with no separator, or one that starts with it and so has
    // no archive part, is refused.
    const qsizetype split = path.lastIndexOf(kSeparator);
    if (split <= 0)
        return std::nullopt;
    QString entry = path.mid(split + kSeparator.size());
    // Entries are made absolute: its:/a.chm::x.htm yields /x.htm.
    if (!entry.startsWith(u'/'))
        entry.prepend(u'/');
    return ArchiveLocation{path.left(split), entry};
}

struct ChmFile::Handle {
    chmFile* file;
};

ChmFile::ChmFile(Handle* handle) : m_handle(handle) {}

ChmFile::~ChmFile() {
    // Closes the chmlib handle and frees the Handle. Copying is deleted, so this happens once per
    // successful open.
    chm_close(m_handle->file);
    delete m_handle;
}

std::unique_ptr<ChmFile> ChmFile::open(const QString& path) {
    // A failed chmlib open yields null instead of a ChmFile.
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<ChmFile>(new ChmFile(new Handle{file}));
}

std::optional<QByteArray> ChmFile::read(const QString& entryPath) const {
    const QByteArray name = entryPath.toUtf8();
    chmUnitInfo unit{};
    // A name longer than chmlib's path limit, or one not found in the archive, gives nothing. A
    // short read also gives nothing rather than partial bytes.
    if (name.size() > CHM_MAX_PATHLEN
        || chm_resolve_object(m_handle->file, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(
        m_handle->file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, static_cast<LONGINT64>(unit.length));
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}

QStringList ChmFile::entries() const {
    QStringList names;
    chm_enumerate(
        m_handle->file,
        CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
        [](chmFile*, chmUnitInfo* unit, void* context) {
            static_cast<QStringList*>(context)->append(QString::fromUtf8(unit->path));
            return CHM_ENUMERATOR_CONTINUE;
        },
        &names);
    return names;
}

// The carried version written to a private temporary file, for chmlib reads only files.
struct HelpSource::CarriedCopy {
    QTemporaryFile file;
    std::unique_ptr<ChmFile> archive;
};

HelpSource::HelpSource(int layout) : m_layout(layout) {}

HelpSource::~HelpSource() = default;

const ChmFile* HelpSource::carriedCopy() {
    // The copy is made at most once per HelpSource, and the temporary file is removed when the
    // HelpSource goes. If writing or opening fails, the null archive is kept and later calls
    // return null without retrying.
    if (!m_carried) {
        m_carried = std::make_unique<CarriedCopy>();
        m_carried->file.setFileTemplate(QDir::temp().filePath(QStringLiteral("lumeso-help-XXXXXX.chm")));
        if (m_carried->file.open() && m_carried->file.write(embeddedArchive(m_layout)) > 0 && m_carried->file.flush())
            m_carried->archive = ChmFile::open(m_carried->file.fileName());
    }
    return m_carried->archive.get();
}

std::optional<QByteArray> HelpSource::fetch(const QUrl& address) {
    const std::optional<ArchiveLocation> location = parseAddress(address);
    if (!location)
        return std::nullopt;
    // Each fetch hashes the disk file again and opens it just for this request. If chmlib cannot
    // open a matching file, the carried copy is used. A failed read in a file that did open is
    // returned as it is.
    if (isCarriedVersion(location->archivePath, m_layout)) {
        if (const std::unique_ptr<ChmFile> file = ChmFile::open(location->archivePath))
            return file->read(location->entryPath);
    }
    const ChmFile* carried = carriedCopy();
    return carried ? carried->read(location->entryPath) : std::nullopt;
}

// Static: decoding needs no archive, and every page is decoded as GBK.
QString HelpSource::decodePage(const QByteArray& bytes) { return gbk::decode(bytes); }

}  // namespace lumeso::help
