/*
 * Tests the GBK-encoded INI reader and writer against files built byte by byte in a temporary
 * folder. Reads match names without regard to letter case, take the first match, trim spaces,
 * strip one pair of quotes around a whole value, and see at most 10239 bytes of a value. Writes
 * keep every untouched byte and the existing order, add new keys at the end of their section,
 * refuse text that would not read back, and keep the file's mode and a symlink in its place,
 * leaving only a lock file beside it. main also runs as a child writer, so two processes can race
 * on one file.
 */
#include "common/gbk.h"
#include "common/ini.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace lumeso;
using lumeso::test::readBytes;
using lumeso::test::writeBytes;

namespace {

// Builds expected file contents: a UTF-8 literal encoded to GBK bytes.
QByteArray gbkBytes(const char* utf8) { return gbk::encode(QString::fromUtf8(utf8)); }

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// When main sees this as its first argument, it runs as a key-writing child instead of the test
// runner.
constexpr char kWriterSwitch[] = "--write-keys";

}  // namespace

class TestIni : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole test object; init removes only set.dll, so any other file a test
    // creates carries over into later tests.
    QTemporaryDir m_dir;
    QString file(const QString& name = QStringLiteral("set.dll")) const { return m_dir.filePath(name); }

private slots:
    // Runs before every test function, so each one starts with no set.dll.
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(file());
    }

    void writesKeepFirstWrittenOrder() {
        QVERIFY(ini::writeValue(file(), u("set"), u("ztdx"), u("10")));
        QVERIFY(ini::writeValue(file(), u("set"), u("bgdbt"), u("某某医院")));
        QVERIFY(ini::writeValue(file(), u("jcys"), u("jcysxm"), u("张三§")));
        // The upper-case names match the existing section and key; the value changes in place and
        // the file keeps its lower-case spelling.
        QVERIFY(ini::writeValue(file(), u("SET"), u("ZTDX"), u("12")));  // rewritten in place, spelling kept
        // The leading space is trimmed, so the new key joins [set] after bgdbt instead of opening
        // another section.
        QVERIFY(ini::writeValue(file(), u(" set"), u("cjfs"), u("1")));  // appended to its section
        QCOMPARE(readBytes(file()),
                 gbkBytes("[set]\r\nztdx=12\r\nbgdbt=某某医院\r\ncjfs=1\r\n[jcys]\r\njcysxm=张三§\r\n"));
        // keyNames finds the section without regard to letter case and lists keys in file order.
        QCOMPARE(ini::keyNames(file(), u("Set")), QStringList({u("ztdx"), u("bgdbt"), u("cjfs")}));
        QCOMPARE(ini::sectionNames(file()), QStringList({u("set"), u("jcys")}));
        // No temporary file is left beside the settings file, only its lock file.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({u("set.dll"), u("set.dll.lock")}));
    }

    void newKeyGoesBeforeBlankLinesAndAfterUnterminatedLine() {
        writeBytes(file(), "[a]\r\nx=1\r\n\r\n[b]\r\ny=2");
        // The new key goes after x=1 and before the blank line that separates the sections.
        QVERIFY(ini::writeValue(file(), u("a"), u("z"), u("3")));
        // The last line has no line end, so CR LF is added before w=4 is appended.
        QVERIFY(ini::writeValue(file(), u("b"), u("w"), u("4")));
        QCOMPARE(readBytes(file()), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nw=4\r\n"));
    }

    // A written line starts on a line of its own whatever ends the line before it, and a
    // byte-order mark stays in front of the first line without hiding its section.
    void writesAfterForeignLineEnds_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Existing lone CR or LF line ends are kept; every line the writer adds ends in CR LF.
        QTest::newRow("lone CR") << QByteArray("[a]\rx=1\r") << QByteArray("[a]\rx=1\rz=3\r\n[b]\r\ny=2\r\n");
        QTest::newRow("LF") << QByteArray("[a]\nx=1\n") << QByteArray("[a]\nx=1\nz=3\r\n[b]\r\ny=2\r\n");
        // A last line that ends without a line break gets CR LF before the new line.
        QTest::newRow("unterminated after CR")
            << QByteArray("[a]\rx=1") << QByteArray("[a]\rx=1\r\nz=3\r\n[b]\r\ny=2\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[a]\r\nx=1\r\n")
                                         << QByteArray("\xEF\xBB\xBF[a]\r\nx=1\r\nz=3\r\n[b]\r\ny=2\r\n");
    }

    void writesAfterForeignLineEnds() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeBytes(file(), before);
        QVERIFY(ini::writeValue(file(), u("a"), u("z"), u("3")));
        // [b] does not exist yet, so it is appended as a new section at the end.
        QVERIFY(ini::writeValue(file(), u("b"), u("y"), u("2")));
        QCOMPARE(readBytes(file()), after);
        QCOMPARE(ini::readValue(file(), u("a"), u("z")), u("3"));
        QCOMPARE(ini::sectionNames(file()), QStringList({u("a"), u("b")}));
    }

    void snapshotTellsMissingFromEmpty() {
        writeBytes(file(), "[s]\r\nempty=\r\nquoted=\"\"\r\n");
        const ini::Snapshot snapshot = ini::Snapshot::read(file());
        // find gives an empty string for a key that is present but empty, and nullopt for a
        // missing key or section.
        QCOMPARE(snapshot.find(u("s"), u("empty")), std::optional<QString>(QString()));
        // A value of two quotes reads as empty too.
        QCOMPARE(snapshot.find(u("s"), u("quoted")), std::optional<QString>(QString()));
        QCOMPARE(snapshot.find(u("s"), u("missing")), std::nullopt);
        QCOMPARE(snapshot.find(u("t"), u("empty")), std::nullopt);
        QCOMPARE(snapshot.keyNames(u("S")), QStringList({u("empty"), u("quoted")}));
    }

    // The replacement keeps the file's permission bits and a link in its place.
    void writeKeepsModeAndLink() {
        // Returns the permission bits of the settings file, or 0 when stat fails.
        const auto mode = [this] {
            struct stat info {};
            return ::stat(QFile::encodeName(file()).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
        };
        writeBytes(file(), "[s]\r\nk=1\r\n");
        QVERIFY(::chmod(QFile::encodeName(file()).constData(), 0640) == 0);
        QVERIFY(ini::writeValue(file(), u("s"), u("k"), u("2")));
        // The file written to replace the original carries its 0640 mode.
        QCOMPARE(mode(), 0640u);
        if (::geteuid() == 0) {  // only root may replace a file it cannot write
            QVERIFY(::chmod(QFile::encodeName(file()).constData(), 0444) == 0);
            // Root replaces a read-only file and keeps its 0444 mode.
            QVERIFY(ini::writeValue(file(), u("s"), u("k"), u("3")));
            QCOMPARE(mode(), 0444u);
        }
        const QString link = file(u("link.dll"));
        QVERIFY(QFile::link(file(), link));
        // Writing through the link updates its target, and the link stays a symlink.
        QVERIFY(ini::writeValue(link, u("s"), u("k"), u("4")));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ini::readValue(file(), u("s"), u("k")), u("4"));
    }

    // Temporaries a write killed at the rename left behind go with the next write of the file.
    void writeRemovesItsStaleTemporaries() {
        // Stale names are the file name, ".partial-" and six letters or digits; the foreign ones
        // differ in suffix length, ending or base name, and must survive.
        const QStringList stale = {u("set.dll.partial-aB3xYz"), u("set.dll.partial-000000")};
        const QStringList foreign = {u("set.dll.partial-abc"), u("set.dll.backup"), u("other.dll.partial-aB3xYz")};
        const QTemporaryDir folder;
        for (const QString& name : stale + foreign)
            writeBytes(folder.filePath(name), "x");
        QVERIFY(ini::writeValue(folder.filePath(u("set.dll")), u("s"), u("k"), u("v")));
        QStringList expected = foreign + QStringList{u("set.dll"), u("set.dll.lock")};
        // Sorted to match the name-ordered directory listing.
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // Two processes writing 200 keys each into one file: every key arrives.
    void concurrentWritersLoseNothing() {
        constexpr int kKeys = 200;
        QList<QProcess*> writers;
        for (const char* prefix : {"a", "b"}) {
            // Each writer is this same test binary started with kWriterSwitch; the two run at the
            // same time on one file.
            auto* writer = new QProcess(this);
            writer->start(
                QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kWriterSwitch), file(), QString::fromLatin1(prefix), QString::number(kKeys)});
            writers.append(writer);
        }
        for (QProcess* writer : writers) {
            // Two minutes are allowed for each child; a crash or a failed write shows as an
            // abnormal exit or a non-zero code.
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
        }
        const ini::Snapshot snapshot = ini::Snapshot::read(file());
        // Every key from both writers must be present with its number, so no write overwrote the
        // other's.
        for (const char* prefix : {"a", "b"})
            for (int i = 1; i <= kKeys; ++i)
                QCOMPARE(snapshot.find(u("set"), QString::fromLatin1(prefix) + QString::number(i)),
                         std::optional<QString>(QString::number(i)));
    }

    void readValue_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("expected");
        const QByteArray plain = "[set]\r\nztdx=12\r\n";
        QTest::newRow("plain") << plain << u("set") << u("ztdx") << u("默认") << u("12");
        QTest::newRow("letter case") << plain << u("SeT") << u("ZTDX") << u("默认") << u("12");
        QTest::newRow("missing section") << plain << u("dz") << u("ztdx") << u("默认") << u("默认");
        QTest::newRow("missing key") << plain << u("set") << u("bgdbt") << u("默认") << u("默认");
        // Spaces, tabs and control characters around section, key and value are trimmed.
        QTest::newRow("spaces and control characters around names")
            << QByteArray(" \t[ set ]\r\n\x01\x1f ztdx \t= 9 \r\n") << u("set") << u("ztdx") << u("默认") << u("9");
        QTest::newRow("LF line ends") << QByteArray("[set]\nztdx=11\n") << u("set") << u("ztdx") << u("默认")
                                      << u("11");
        // Of two equal keys, the first one in the section wins.
        QTest::newRow("first of two keys")
            << QByteArray("[set]\r\nk=1\r\nk=2\r\n") << u("set") << u("k") << u("默认") << u("1");
        // Sections differing only in letter case are the same name; the first one answers.
        QTest::newRow("first of two sections")
            << QByteArray("[s]\r\nk=1\r\n[S]\r\nk=2\r\n") << u("s") << u("k") << u("默认") << u("1");
        // Only the first equals sign splits the line; the rest belongs to the value.
        QTest::newRow("equals sign in value")
            << QByteArray("[s]\r\nk=a=b\r\n") << u("s") << u("k") << u("默认") << u("a=b");
        QTest::newRow("empty value") << QByteArray("[s]\r\nk=\r\n") << u("s") << u("k") << u("默认") << QString();
        // The explicit size keeps the embedded zero byte, which the plain literal constructor
        // would stop at.
        QTest::newRow("zero byte ends value")
            << QByteArray("[s]\r\nk=ab\0cd\r\n", 15) << u("s") << u("k") << u("默认") << u("ab");
        QTest::newRow("line without equals is no key")
            << QByteArray("[s]\r\nk\r\n") << u("s") << u("k") << u("默认") << u("默认");
        // "[t" lacks its closing bracket and opens no section, so k=1 still belongs to [s].
        QTest::newRow("header without bracket opens nothing")
            << QByteArray("[s]\r\n[t\r\nk=1\r\n") << u("s") << u("k") << u("默认") << u("1");
        QTest::newRow("GBK text") << gbkBytes("[科室]\r\n内科=张三§李四§\r\n") << u("科室") << u("内科") << u("默认")
                                  << u("张三§李四§");
        // The header must close on a whole decoded character, not on a trail byte that happens to
        // equal "]".
        QTest::newRow("bracket as GBK trail byte")
            << gbkBytes("[廬]\r\nk=]1\r\n") /* 廬 ends in byte 5D, "]" */ << u("廬") << u("k") << u("默认") << u("]1");
        // A key above every header cannot be reached, even with an empty section name.
        QTest::newRow("key before any section")
            << QByteArray("k=1\r\n") << QString() << u("k") << u("默认") << u("默认");
        // Windows-style reading: one pair of quotes around the whole value goes, a default
        // loses its trailing spaces.
        const auto key = [](const char* line) { return QByteArray("[s]\r\n") + line + "\r\n"; };
        QTest::newRow("quoted value") << key("name2=\"val2\"") << u("s") << u("name2") << u("默认") << u("val2");
        QTest::newRow("quoted value in spaces") << key("b= \"x y\" ") << u("s") << u("b") << u("默认") << u("x y");
        // A quote is stripped only when one stands at each end of the value.
        QTest::newRow("quote at the start only") << key("k=\"ab") << u("s") << u("k") << u("默认") << u("\"ab");
        QTest::newRow("quote at the end only") << key("k=ab\"") << u("s") << u("k") << u("默认") << u("ab\"");
        QTest::newRow("quotes inside") << key("k=a\"b\"c") << u("s") << u("k") << u("默认") << u("a\"b\"c");
        QTest::newRow("quoted empty value") << key("k=\"\"") << u("s") << u("k") << u("默认") << QString();
        QTest::newRow("a lone quote") << key("k=\"") << u("s") << u("k") << u("默认") << u("\"");
        QTest::newRow("default with trailing spaces")
            << key("x=1") << u("s") << u("k") << u("default  ") << u("default");
        // Only trailing spaces leave a default; leading ones stay.
        QTest::newRow("default keeps leading spaces") << key("x=1") << u("s") << u("k") << u(" a b ") << u(" a b");
        QTest::newRow("found value ignores the default") << key("k=v") << u("s") << u("k") << u("default  ") << u("v");
        // Line ends: CR LF, LF and a lone CR; a UTF-8 byte-order mark is no part of the first line.
        QTest::newRow("CR line ends") << QByteArray("[a]\rk=1\r[s]\rk=2\r") << u("s") << u("k") << u("默认") << u("2");
        QTest::newRow("CR ends the last line") << QByteArray("[s]\r\nk=3\r") << u("s") << u("k") << u("默认") << u("3");
        QTest::newRow("mixed line ends") << QByteArray("[a]\nx=1\r\n[s]\rk=4\n") << u("s") << u("k") << u("默认")
                                         << u("4");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[s]\r\nk=5\r\n") << u("s") << u("k") << u("默认")
                                         << u("5");
    }

    void readValue() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(QString, expected);
        writeBytes(file(), content);
        QCOMPARE(ini::readValue(file(), section, key, defaultValue), expected);
        // Snapshot::value must give the same result as readValue for every case.
        QCOMPARE(ini::Snapshot::read(file()).value(section, key, defaultValue), expected);
    }

    void missingFileReadsDefaultsAndIsCreatedByFirstWrite() {
        QCOMPARE(ini::readValue(file(), u("set"), u("ztdx"), u("10")), u("10"));
        QVERIFY(ini::keyNames(file(), u("set")).isEmpty());
        // Deleting from a missing file succeeds and does not create it.
        QVERIFY(ini::deleteKey(file(), u("set"), u("ztdx")));
        QVERIFY(ini::deleteSection(file(), u("set")));
        QVERIFY(!QFile::exists(file()));
        QVERIFY(ini::writeValue(file(), u("set"), u("ztdx"), u("10")));
        QCOMPARE(readBytes(file()), QByteArray("[set]\r\nztdx=10\r\n"));
    }

    void valueIsReadThroughTheBuffer_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("seen");
        const QString zhong = u("中");
        QTest::newRow("10239 bytes whole") << QString(10239, u'a') << QString(10239, u'a');
        // A value of exactly 10240 bytes reads back one byte short.
        QTest::newRow("10240 bytes cut") << QString(10240, u'a') << QString(10239, u'a');
        // 1 + 5120 * 2 = 10241 bytes; 1 + 5119 * 2 = 10239 fits, so the last character goes whole.
        QTest::newRow("double-byte char fits at the end") << u'a' + zhong.repeated(5120) << u'a' + zhong.repeated(5119);
        // 5120 * 2 = 10240 bytes; a 5120th character would cross the 10239-byte limit, so it is
        // dropped rather than split, leaving 10238 bytes.
        QTest::newRow("double-byte char never split") << zhong.repeated(5120) << zhong.repeated(5119);
    }

    void valueIsReadThroughTheBuffer() {
        QFETCH(QString, stored);
        QFETCH(QString, seen);
        QVERIFY(ini::writeValue(file(), u("s"), u("k"), stored));
        QCOMPARE(ini::readValue(file(), u("s"), u("k")), seen);
    }

    // However many names a section holds, each is listed: a limit would only hide what
    // was saved.
    void everyKeyAndSectionNameIsListed() {
        QStringList keys;
        QStringList sections;
        // Sixty keys with empty values and sixty sections, written in turn.
        for (int i = 0; i < 60; ++i) {
            keys << u("内科病%1").arg(i);
            sections << u("节%1").arg(i);
            QVERIFY(ini::writeValue(file(), u("sjks"), keys.last(), QString()));
            QVERIFY(ini::writeValue(file(), sections.last(), u("k"), u("v")));
        }
        QCOMPARE(ini::keyNames(file(), u("sjks")), keys);
        // Sections are listed in first-written order, so sjks comes first.
        QCOMPARE(ini::sectionNames(file()), QStringList{u("sjks")} + sections);
    }

    // Sections and keys a hand-edited file repeats: the outline lists each copy with its
    // own keys, and one copy can be read or deleted alone.
    void repeatedSectionsAndKeys() {
        // [a] repeats key x, [A] is a second copy of a under other letter case, and [] has an
        // empty name.
        writeBytes(file(), "[a]\r\nx=1\r\nx=2\r\n[b]\r\ny=3\r\n[A]\r\nz=4\r\n[]\r\nw=5\r\n");
        const ini::Snapshot snapshot = ini::Snapshot::read(file());
        const QList<ini::SectionOutline> outline = snapshot.outline();
        // Three entries, [a], [b] and [A]; the empty-named section is not among them.
        QCOMPARE(outline.size(), 3);
        QCOMPARE(outline.at(0).keys, QStringList({u("x"), u("x")}));
        QCOMPARE(outline.at(2).name, u("A"));
        QCOMPARE(outline.at(2).keys, QStringList({u("z")}));
        // Copy numbers count same-named sections without regard to letter case, and same-named
        // keys within one copy: copy 1 of a is [A].
        QCOMPARE(snapshot.find(u("a"), 0, u("x"), 1), std::optional<QString>(u("2")));
        QCOMPARE(snapshot.find(u("a"), 1, u("z"), 0), std::optional<QString>(u("4")));
        QCOMPARE(snapshot.find(u("a"), 2, u("z"), 0), std::nullopt);
        // These remove the second x of [a] and the whole [A] copy with its key.
        QVERIFY(ini::deleteKeyCopy(file(), u("a"), 0, u("x"), 1));
        QVERIFY(ini::deleteSectionCopy(file(), u("a"), 1));
        QVERIFY(ini::deleteSectionCopy(file(), u("a"), 1));  // not there: nothing changes
        // The empty-named section and its key survive byte for byte.
        QCOMPARE(readBytes(file()), QByteArray("[a]\r\nx=1\r\n[b]\r\ny=3\r\n[]\r\nw=5\r\n"));
    }

    // GBK has no "²", "µ" or emoji: written, they would come back as "?".
    void textGbkCannotHoldIsNotWritten() {
        QVERIFY(ini::writeValue(file(), u("s"), u("k"), u("肝脏")));
        const QByteArray before = readBytes(file());
        // Refused in turn: a value, a key and a section name GBK cannot hold.
        QVERIFY(!ini::writeValue(file(), u("s"), u("k"), u("肝脏²")));
        QVERIFY(!ini::writeValue(file(), u("s"), u("µ"), u("x")));
        QVERIFY(!ini::writeValue(file(), u("s😀"), u("k"), u("x")));
        QCOMPARE(readBytes(file()), before);
    }

    // Only a regular file is read: a pipe would block, a device never end.
    void onlyARegularFileIsRead() {
        const QString fifo = m_dir.filePath(u("管道.dll"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Reading a pipe returns the default at once instead of blocking.
        QCOMPARE(ini::readValue(fifo, u("set"), u("ztdx"), u("10")), u("10"));
        QVERIFY(!ini::writeValue(fifo, u("set"), u("ztdx"), u("12")));
        const QString zero = m_dir.filePath(u("零.dll"));
        QVERIFY(QFile::link(u("/dev/zero"), zero));
        // A link to an endless device lists no sections instead of reading forever.
        QVERIFY(ini::sectionNames(zero).isEmpty());
    }

    void keyNamesSkipEmptyNamesAndLinesWithoutEquals() {
        writeBytes(file(), "[sjks]\r\n=x\r\nnote\r\n \t=y\r\na=\r\n\r\nb=1\r\n[next]\r\nc=1\r\n");
        // "=x" and " \t=y" have blank names and "note" has no equals sign, so all three are
        // skipped; "a=" is listed, and the blank line does not end the section.
        QCOMPARE(ini::keyNames(file(), u("sjks")), QStringList({u("a"), u("b")}));
    }

    void deleteKeyAndSection() {
        writeBytes(file(), "; note\r\n[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n[A]\r\nx=4\r\n");
        // Both the [a] and the [A] copy lose their x; the comment line and the blank line stay.
        QVERIFY(ini::deleteKey(file(), u("A"), u("X")));
        QCOMPARE(readBytes(file()), QByteArray("; note\r\n[a]\r\ny=2\r\n\r\n[b]\r\nz=3\r\n[A]\r\n"));
        // Every copy of a goes, with its lines and the blank line after it.
        QVERIFY(ini::deleteSection(file(), u("a")));
        QCOMPARE(readBytes(file()), QByteArray("; note\r\n[b]\r\nz=3\r\n"));
        // Deleting a missing key or section succeeds and leaves the bytes alone.
        QVERIFY(ini::deleteKey(file(), u("b"), u("missing")));
        QVERIFY(ini::deleteSection(file(), u("missing")));
        QCOMPARE(readBytes(file()), QByteArray("; note\r\n[b]\r\nz=3\r\n"));
    }

    void packAndUnpack_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("packed");
        // packList puts § after every name, an empty one included; an empty list packs to an empty
        // string.
        QTest::newRow("empty") << QStringList() << QString();
        QTest::newRow("one") << QStringList({u("张三")}) << u("张三§");
        QTest::newRow("two") << QStringList({u("张三"), u("李四")}) << u("张三§李四§");
        QTest::newRow("two separators in a row") << QStringList({u("张三"), QString(), u("李四")}) << u("张三§§李四§");
        QTest::newRow("one empty name") << QStringList({QString()}) << u("§");
    }

    void packAndUnpack() {
        QFETCH(QStringList, names);
        QFETCH(QString, packed);
        QCOMPARE(ini::packList(names), packed);
        QCOMPARE(ini::unpackList(packed), names);
    }

    void unpackKeepsAnUnterminatedLastName() {
        // A last name with no separator after it is still kept.
        QCOMPARE(ini::unpackList(u("张三§李四")), QStringList({u("张三"), u("李四")}));
    }

    void separatorIsStoredAsA1EC() {
        QVERIFY(ini::writeValue(file(), u("jcys"), u("jcysxm"), ini::packList({u("a"), u("b")})));
        // Each separator packList adds lands in the file as the two bytes A1 EC.
        QCOMPARE(readBytes(file()),
                 QByteArray("[jcys]\r\njcysxm=a\xA1\xEC"
                            "b\xA1\xEC\r\n"));
    }

    void writesThatWouldNotReadBackAreRefused_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty section") << QString() << u("k") << u("v");
        QTest::newRow("blank key") << u("s") << u("  ") << u("v");
        QTest::newRow("key with equals") << u("s") << u("a=b") << u("v");
        QTest::newRow("key like a header") << u("s") << u("[t]") << u("v");
        // Refused because the line break would create a new section once the file is read back.
        QTest::newRow("line break in value") << u("s") << u("k") << u("a\r\n[jcys]\r\ndlmm=");
        QTest::newRow("line break in section") << u("s\nt") << u("k") << u("v");
        // Each refused write returns false and leaves the file byte for byte as it was.
        QTest::newRow("zero in value") << u("s") << u("k") << QString(QChar(0));
    }

    void writesThatWouldNotReadBackAreRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[s]\r\nk=old\r\n";
        writeBytes(file(), before);
        QVERIFY(!ini::writeValue(file(), section, key, value));
        QCOMPARE(readBytes(file()), before);
    }

    void failedWriteReportsFalse() {
        // A folder that does not exist makes the write fail.
        QVERIFY(!ini::writeValue(m_dir.filePath(u("no/such/folder/set.dll")), u("s"), u("k"), u("v")));
        const QString folderInTheWay = m_dir.filePath(u("folder.dll"));
        QVERIFY(QDir().mkpath(folderInTheWay));
        QVERIFY(!ini::writeValue(folderInTheWay, u("s"), u("k"), u("v")));
        // A folder at the file's path is neither written nor replaced.
        QVERIFY(QFileInfo(folderInTheWay).isDir());
    }

    // A pipe in place of the file is neither read (it would block) nor replaced.
    void fileThatCannotBeReadIsNeverReplaced() {
        const QString pipe = file(u("pipe.dll"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QCOMPARE(ini::readValue(pipe, u("s"), u("k"), u("默认")), u("默认"));
        QVERIFY(!ini::writeValue(pipe, u("s"), u("k"), u("v")));
        // Deleting is refused too, because the pipe cannot be read.
        QVERIFY(!ini::deleteSection(pipe, u("s")));
        QVERIFY(!QFileInfo(pipe).isFile());
    }

    // Damaged files never crash or hang, and lines an edit does not touch survive byte for byte.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("content");
        // The fixed seed makes the noise the same on every run.
        QRandomGenerator random(20261213);
        QByteArray noise(64 * 1024, '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("invalid GBK") << QByteArray("[\x81\xff]\r\n\xfe=\x80\x80\r\n[s]\r\nk=\x81");
        QTest::newRow("zero bytes") << QByteArray("[s\0]\r\n\0k=v\r\n\0\0\0", 15);
        // A single line far longer than the 10240-byte read buffer.
        QTest::newRow("1 MB line") << QByteArray("[s]\r\nk=") + QByteArray(1 << 20, 'x') + QByteArray("\r\n");
        QTest::newRow("header without bracket") << QByteArray("[s\r\nk=v\r\n[");
        QTest::newRow("key without equals") << QByteArray("[s]\r\nk\r\n=\r\n");
    }

    void badFiles() {
        QFETCH(QByteArray, content);
        writeBytes(file(), content);
        // Results are ignored; these reads only have to return.
        ini::readValue(file(), u("s"), u("k"));
        ini::keyNames(file(), u("s"));
        ini::sectionNames(file());
        QVERIFY(ini::writeValue(file(), u("新节"), u("键"), u("值")));
        const QByteArray after = readBytes(file());
        // The new section is appended, so the damaged content stays in front unchanged.
        QVERIFY(after.startsWith(content));
        QCOMPARE(ini::readValue(file(), u("新节"), u("键")), u("值"));
        QVERIFY(ini::deleteSection(file(), u("新节")));
        // Deleting the new section again leaves the original bytes in front.
        QVERIFY(readBytes(file()).startsWith(content));
    }
};

// The test runs itself as the second writer of concurrentWritersLoseNothing:
// `test_ini --write-keys FILE PREFIX COUNT` writes PREFIX1=1 … PREFIXn=n into section set.
int main(int argc, char* argv[]) {
    // Writer mode needs exactly the switch and three arguments; it runs without creating an
    // application object.
    if (argc == 5 && QByteArray(argv[1]) == kWriterSwitch) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        // A count that is not a number converts to 0, so nothing is written and the child exits
        // with 0.
        const int count = QByteArray(argv[4]).toInt();
        for (int i = 1; i <= count; ++i)
            if (!ini::writeValue(file, QStringLiteral("set"), prefix + QString::number(i), QString::number(i)))
                return 1;
        return 0;
    }
    // Without the switch, main runs the test functions as usual.
    QCoreApplication application(argc, argv);
    TestIni test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_ini.moc"
