/*
 * Tests the help archives: the two embedded CHM versions, layouts 1 and 2, how ensureArchive
 * places one in the program folder and reports Written, Current or WriteFailed, and how HelpSource
 * serves pages through its: addresses. Each case gets a fresh numbered folder under one temporary
 * directory, so the files of one case never meet another. Pages are fetched with HelpSource::fetch
 * and decoded with decodePage. The cases check that pages still come out when the archive path
 * holds the other layout, a pipe, a device link or a folder.
 */
#include "help/help_archive.h"

#include "common/gbk.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace lumeso::help;
using lumeso::test::readBytes;

namespace {

// Turns the UTF-8 literals used throughout, many of them Chinese, into QStrings.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// True only when the file opened and every byte was written; Truncate makes a shorter write
// replace an existing file rather than overlay it.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A failed fetch gives an empty string, so a later contains() check fails instead of an empty
// optional being dereferenced.
QString pageText(HelpSource& source, const QUrl& address) {
    const std::optional<QByteArray> bytes = source.fetch(address);
    return bytes ? HelpSource::decodePage(*bytes) : QString();
}

}  // namespace

class TestHelpArchive : public QObject {
    Q_OBJECT

private:
    // Created once for the test object and removed with it; every path the cases write lies inside
    // it.
    QTemporaryDir m_dir;
    // Counts the folders handed out, numbering each one.
    int m_run = 0;

    // A fresh program folder per case.
    QString programFolder() {
        // The folder name carries a space, a '#' and non-ASCII characters, so every archive path
        // in these cases must survive them in addresses and file calls.
        const QString folder = m_dir.filePath(u("程序 #%1").arg(++m_run));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void bothVersionsHoldTheFifteenPagesReadableAsGbk_data() {
        // Layout 1 is the small version and 2 the large one, as the digest and style cases show.
        QTest::addColumn<int>("layout");
        QTest::newRow("small") << 1;
        QTest::newRow("large") << 2;
    }

    void bothVersionsHoldTheFifteenPagesReadableAsGbk() {
        QFETCH(int, layout);
        const QString path = m_dir.filePath(u("version-%1.chm").arg(layout));
        // The embedded bytes are written to disk and opened as a real CHM file, so entries and
        // reads go through the archive reader.
        QVERIFY(writeBytes(path, embeddedArchive(layout)));
        const std::unique_ptr<ChmFile> archive = ChmFile::open(path);
        QVERIFY(archive);
        const QStringList entries = archive->entries();
        // The page table itself must hold 15 pages before each one is looked up in the archive.
        QCOMPARE(pages().size(), size_t(15));
        for (const HelpPage& page : pages()) {
            QVERIFY2(entries.contains(page.path), qPrintable(page.path));
            const std::optional<QByteArray> bytes = archive->read(page.path);
            QVERIFY(bytes);
            const QString text = HelpSource::decodePage(*bytes);
            // A replacement character would mean the bytes held something decodePage could not
            // read.
            QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(page.path));
            // Every character round-trips: the page holds nothing the GBK decoder reads differently.
            QCOMPARE(lumeso::gbk::encode(text), *bytes);
            // The <h1> and the 800-character floor reject a page that decodes but is nearly empty.
            QVERIFY2(text.contains(u("<h1>")) && text.size() > 800, qPrintable(page.path));
        }
        for (const char* support :
             {"/style.css", "/images/cable.png", "/images/exam_road.png", "/toc.hhc", "/index.hhk"})
            QVERIFY2(entries.contains(u(support)), support);
        // Reading an entry the archive lacks gives an empty optional, not empty bytes.
        QVERIFY(!archive->read(u("/不存在.htm")));
    }

    void theDigestsAreThoseOfTheCarriedAndBuiltArchives() {
        // archiveDigest(1) must match the MD5 of both the embedded small bytes and the small.chm
        // in the build folder; the large digest is checked against its built file.
        const QByteArray small = embeddedArchive(1);
        const QByteArray large = embeddedArchive(2);
        QVERIFY(!small.isEmpty() && !large.isEmpty());
        QVERIFY(small != large);
        QCOMPARE(archiveDigest(1),
                 QString::fromLatin1(QCryptographicHash::hash(small, QCryptographicHash::Md5).toHex()));
        QCOMPARE(archiveDigest(2), md5Hex(readBytes(QStringLiteral(LUMESO_HELP_BUILD_DIR "/large.chm"))));
        QCOMPARE(archiveDigest(1), md5Hex(readBytes(QStringLiteral(LUMESO_HELP_BUILD_DIR "/small.chm"))));
        // The digest is the lowercase hex form, 32 digits for MD5's 16 bytes.
        QVERIFY(QRegularExpression(u("^[0-9a-f]{32}$")).match(archiveDigest(1)).hasMatch());
        QVERIFY(archiveDigest(1) != archiveDigest(2));
    }

    void ensureWritesAMissingDamagedOrOtherVersionOnce_data() {
        QTest::addColumn<QByteArray>("before");
        // A null QByteArray means no file is written at all, while QByteArray("") below is
        // non-null and leaves an empty file in place.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("other layout's version") << embeddedArchive(2);
        // Only the first 5000 bytes of the small version: a damaged copy that must still be
        // replaced.
        QTest::newRow("truncated") << embeddedArchive(1).left(5000);
        QTest::newRow("empty file") << QByteArray("");
    }

    void ensureWritesAMissingDamagedOrOtherVersionOnce() {
        QFETCH(QByteArray, before);
        const QString path = archivePath(programFolder());
        // isNull, not isEmpty, tells the missing case from the empty file.
        if (!before.isNull())
            QVERIFY(writeBytes(path, before));
        // Every starting state gives Written once; the second call with the same layout finds the
        // file current.
        QCOMPARE(ensureArchive(path, 1), EnsureOutcome::Written);
        QCOMPARE(readBytes(path), embeddedArchive(1));
        QCOMPARE(ensureArchive(path, 1), EnsureOutcome::Current);
        // The other layout rewrites it once, then leaves it alone.
        QCOMPARE(ensureArchive(path, 2), EnsureOutcome::Written);
        QCOMPARE(ensureArchive(path, 2), EnsureOutcome::Current);
        // The file ends as the large version, so the second Written really rewrote it.
        QCOMPARE(readBytes(path), embeddedArchive(2));
    }

    // A link in the archive's place is replaced itself: the file it leads to stays as it was.
    void aLinkInPlaceOfTheArchiveIsReplacedNotWrittenThrough() {
        const QString folder = programFolder();
        const QString path = archivePath(folder);
        const QString victim = folder + u("/别人的文件.txt");
        QVERIFY(writeBytes(victim, "keep me"));
        // The archive path becomes a symlink to another file in the same folder.
        QVERIFY(QFile::link(victim, path));
        QCOMPARE(ensureArchive(path, 1), EnsureOutcome::Written);
        // The target keeps its bytes, so ensureArchive wrote nothing through the link.
        QCOMPARE(readBytes(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readBytes(path), embeddedArchive(1));
    }

    // A pipe or a device in the archive's place is never read: reading would wait for a
    // writer, or never end.
    void aPipeOrDeviceInPlaceOfTheArchiveIsNotRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << u("pipe");
        QTest::newRow("link to /dev/zero") << u("zero");
    }
    void aPipeOrDeviceInPlaceOfTheArchiveIsNotRead() {
        QFETCH(QString, kind);
        const QString path = archivePath(programFolder());
        if (kind == u("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            QVERIFY(QFile::link(u("/dev/zero"), path));
        // HelpSource still serves the page here, so the page must come from its carried copy and
        // not from the pipe or /dev/zero.
        HelpSource source(1);
        QVERIFY(pageText(source, pageAddress(path, u("/参考值.htm"))).contains(u("参考值")));
        // The symlink to /dev/zero can be replaced, as in the symlink case, so ensureArchive
        // writes; the pipe case reports WriteFailed.
        QCOMPARE(ensureArchive(path, 1), kind == u("pipe") ? EnsureOutcome::WriteFailed : EnsureOutcome::Written);
    }

    void theArchiveIsNamedForTheProgramFolder() {
        // The archive's file name is fixed and joined to the program folder with a slash.
        QCOMPARE(archivePath(u("/opt/超声")), u("/opt/超声/Lumeso超声工作站使用帮助.chm"));
    }

    void pagesAreShownFromTheCarriedCopyWhenTheFolderCannotBeWritten() {
        // A folder standing where the file belongs cannot be replaced by a file, as root or not.
        const QString path = archivePath(programFolder());
        // A directory now occupies the archive path.
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(ensureArchive(path, 1), EnsureOutcome::WriteFailed);
        HelpSource source(1);
        QVERIFY(pageText(source, pageAddress(path, u("/参考值.htm"))).contains(u("参考值")));
        // Even a path under folders that do not exist serves the home page from the carried copy.
        QVERIFY(pageText(source, pageAddress(u("/没有/这个/文件夹.chm"), u("/帮助首页.htm"))).contains(u("欢迎使用")));
    }

    void aStaleFileIsNotServed() {
        // The large version lies where the small layout looks: the small layout's own pages come out.
        const QString path = archivePath(programFolder());
        QVERIFY(writeBytes(path, embeddedArchive(2)));
        HelpSource small(1);
        HelpSource large(2);
        // Both sources read the same path, yet each returns the style of its own layout: 10pt for
        // the small one and 11pt for the large one.
        const QString smallStyle = pageText(small, pageAddress(path, u("/style.css")));
        const QString largeStyle = pageText(large, pageAddress(path, u("/style.css")));
        QVERIFY(smallStyle.contains(u("font-size: 10pt")));
        QVERIFY(largeStyle.contains(u("font-size: 11pt")));
    }

    void addressesRoundTripAndRelativeLinksStayInTheArchive() {
        // The path has a space and a '#', which the address must carry so that parseAddress
        // recovers the path unchanged.
        const QString path = m_dir.filePath(u("带 空格#与井号/Lumeso超声工作站使用帮助.chm"));
        const QUrl address = pageAddress(path, u("/参考值.htm"));
        QCOMPARE(address.scheme(), u("its"));
        const std::optional<ArchiveLocation> location = parseAddress(address);
        QVERIFY(location);
        QCOMPARE(location->archivePath, path);
        QCOMPARE(location->entryPath, u("/参考值.htm"));

        // A relative link resolves against the page address and stays inside the same archive,
        // landing at the archive's root folder.
        const QUrl linked = address.resolved(QUrl(u("头颅.htm")));
        QCOMPARE(parseAddress(linked)->archivePath, path);
        QCOMPARE(parseAddress(linked)->entryPath, u("/头颅.htm"));
        // Links into subfolders resolve the same way.
        QCOMPARE(parseAddress(address.resolved(QUrl(u("images/cable.png"))))->entryPath, u("/images/cable.png"));

        QVERIFY(!parseAddress(QUrl(u("file:///tmp/a.htm"))));
        // Another scheme, or an its: address with no entry part, gives no location.
        QVERIFY(!parseAddress(QUrl(u("its:/no/separator.chm"))));
    }

    // Every link and picture of every page leads to an entry of the same archive.
    void everyLinkBetweenPagesResolves() {
        const QString path = archivePath(programFolder());
        QCOMPARE(ensureArchive(path, 2), EnsureOutcome::Written);
        HelpSource source(2);
        // Captures the href or src value up to any '#', so a link with a fragment is fetched
        // without it; a value that starts with '#' does not match.
        const QRegularExpression reference(u(R"((?:href|src)="([^"#]+)(?:#[^"]*)?")"));
        int links = 0;
        for (const HelpPage& page : pages()) {
            const QUrl address = pageAddress(path, page.path);
            const QString text = pageText(source, address);
            for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
                const QUrl target = address.resolved(QUrl(match.captured(1)));
                // Each target must fetch from the same source; the message names the page and the
                // link.
                QVERIFY2(source.fetch(target), qPrintable(page.path + u(" → ") + match.captured(1)));
                ++links;
            }
        }
        // The floor keeps the test from passing when the pattern matches nothing.
        QVERIFY(links > 30);
    }
};

// Runs every private slot under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestHelpArchive)
#include "test_help_archive.moc"
