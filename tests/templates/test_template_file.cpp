/*
 * Checks how TemplateFile reads and edits a GBK file of bracketed organ headers, each followed by
 * name=value entries whose value joins a description and a conclusion with a separator. Qt runs
 * init before each test function, so every test starts from the bytes of kFixture and compares the
 * file's raw bytes afterwards with gbkLines of the lines it expects. Edits go through write,
 * rename, move and remove calls that return a Change, whose status and message are checked.
 * Refused and no-op edits must leave the bytes untouched. Other tests write damaged, repeated,
 * oversized or non-regular files to show what reading tolerates.
 */
#include "template_fixture.h"

#include "common/gbk.h"
#include "templates/template_file.h"
#include "templates/template_texts.h"

#include <QtTest>

#include <sys/stat.h>

using namespace lumeso;
using namespace lumeso::templates;
using lumeso::test::gbkLines;
using lumeso::test::kFixture;
using lumeso::test::readBytes;
using lumeso::test::writeBytes;

// Registers Placement with Qt's meta-type system; QTest::addColumn<Placement> and
// QFETCH(Placement, ...) in the move tests need it to hold the value in a data row.
Q_DECLARE_METATYPE(lumeso::templates::Placement)

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The fixture with the lines at the given positions in that order.
QByteArray fixtureLines(std::initializer_list<int> order) {
    // Indices pick lines of kFixture, whose organ blocks sit at 0–3, 4–6 and 7–8 as organMoves
    // shows, so {4, 5, 6, 7, 8, 0, 1, 2, 3} is the first block moved to the end.
    QStringList lines;
    for (int i : order)
        lines.append(kFixture.at(i));
    return gbkLines(lines);
}

}  // namespace

class TestTemplateFile : public QObject {
    Q_OBJECT

private:
    // Created once for the test object and shared by all test functions; init rewrites the
    // template file in it before each one, so an earlier test's edits never reach the next.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u("个人模板.txt")); }
    // Each call builds a new TemplateFile on the same path; tests that mix f and file() show that
    // a fresh object sees what an earlier one wrote.
    TemplateFile file() const { return TemplateFile(path()); }

private slots:
    // gbkLines(kFixture) written here is the baseline that the refusal and no-op tests compare the
    // file against afterwards.
    void init() {
        QVERIFY(m_dir.isValid());
        writeBytes(path(), gbkLines(kFixture));
    }

    // splitStored cuts at the first separator only: 所见★◎◆提示★◎◆多余 gives description 所见 and
    // conclusion 提示 and drops 多余, and with no separator the whole value is the description.
    void storedValueSplitsAtTheSeparator_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("conclusion");
        QTest::newRow("no separator: all description") << u("肝脏正常。") << u("肝脏正常。") << QString();
        QTest::newRow("one separator") << u("所见★◎◆提示") << u("所见") << u("提示");
        QTest::newRow("separator only") << u("★◎◆") << QString() << QString();
        QTest::newRow("nothing before") << u("★◎◆提示") << QString() << u("提示");
        QTest::newRow("two separators: rest ignored") << u("所见★◎◆提示★◎◆多余") << u("所见") << u("提示");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void storedValueSplitsAtTheSeparator() {
        QFETCH(QString, value);
        QFETCH(QString, description);
        QFETCH(QString, conclusion);
        // The extra parentheses keep the comma in the braced Template from splitting the QCOMPARE
        // macro arguments.
        QCOMPARE(splitStored(value), (Template{description, conclusion}));
    }

    // These six bytes are the +6 added to each stored length in the length-limit rows below.
    void separatorIsTheSixGbkBytes() { QCOMPARE(gbk::encode(texts::kSeparator), QByteArray::fromHex("a1efa1f2a1f4")); }

    void writeOverwritesInPlaceAppendsNewOnesAndDropsTrailingBlanks() {
        TemplateFile f = file();
        // Trailing blanks, here \r\n and the ideographic space U+3000, are removed from both texts
        // before saving, while a leading space, as in the third write, is kept.
        QVERIFY(f.write(u("肝脏"), u("肝囊肿"), {u("新描述  \r\n"), u("新结论\u3000 ")}).isDone());
        // An empty conclusion still writes the separator, giving 胆囊息肉=息肉★◎◆.
        QVERIFY(f.write(u("胆囊"), u("胆囊息肉"), {u("息肉"), u("")}).isDone());
        QVERIFY(f.write(u("脾脏"), u("正常"), {u(" 脾正常"), u("脾未见异常")}).isDone());
        QStringList expected = kFixture;
        // An existing entry is rewritten in place at its own fixture index, 2, inside the first
        // organ block.
        expected[2] = u("肝囊肿=新描述★◎◆新结论");
        // A new entry goes at the end of its organ's block, index 7, just before the next organ
        // header, so later lines shift down by one.
        expected.insert(7, u("胆囊息肉=息肉★◎◆"));
        // An organ not yet in the file gets a new header and its entry appended at the end of the
        // file.
        expected << u("[脾脏]") << u("正常= 脾正常★◎◆脾未见异常");
        QCOMPARE(readBytes(path()), gbkLines(expected));
        QCOMPARE(f.organs(), QStringList({u("肝脏"), u("胆囊"), u("胰腺"), u("脾脏")}));
        QCOMPARE(f.diseases(u("胆囊")), QStringList({u("正常"), u("胆囊结石"), u("胆囊息肉")}));
        QCOMPARE(f.read(u("肝脏"), u("肝囊肿")), (Template{u("新描述"), u("新结论")}));
        // An entry that does not exist reads as a default Template rather than as an error.
        QCOMPARE(f.read(u("肝脏"), u("没有")), Template{});
    }

    // Values that would not read back as written are refused and the file stays as it was.
    void writeRefusesWhatWouldNotReadBack_data() {
        QTest::addColumn<QString>("disease");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        const QString longest = QString(10233 / 2, u'肝') + u'x';  // 10,233 + 6 = 10,239 bytes
        QTest::newRow("line break inside") << u("正常") << u("第一行\n第二行") << texts::kTextHasLineBreak;
        // One more x makes 10,234 + 6 = 10,240 bytes, one byte past the 10,239 that
        // longestTemplateReadsBackWhole writes and reads back.
        QTest::newRow("one byte too long") << u("正常") << longest + u'x' << texts::kTemplateTooLong;
        // A key holding = or shaped like a [header] would parse back as another entry or as an
        // organ, so both rows expect kBadDiseaseName.
        QTest::newRow("key with =") << u("a=b") << u("x") << texts::kBadDiseaseName;
        QTest::newRow("key like a header") << u("[胆囊]") << u("x") << texts::kBadDiseaseName;
        // GBK has no "²" or "µ": each would be written as "?".
        QTest::newRow("text GBK cannot hold")
            << u("正常") << u("约3cm²，µ级²") << u("含有GBK编码无法保存的字符：²、µ，请删去或改写后再试。");
        QTest::newRow("name GBK cannot hold")
            << u("肝脏😀") << u("x") << u("含有GBK编码无法保存的字符：😀，请删去或改写后再试。");
    }
    void writeRefusesWhatWouldNotReadBack() {
        QFETCH(QString, disease);
        QFETCH(QString, description);
        QFETCH(QString, message);
        TemplateFile f = file();
        // The conclusion is empty so each row's outcome rests on its name or description alone;
        // the GBK message names each unsavable character once, in order of first appearance, as
        // the ²、µ row shows.
        QCOMPARE(f.write(u("肝脏"), disease, {description, {}}).message, message);
        QCOMPARE(readBytes(path()), gbkLines(kFixture));
    }

    // 5116 characters of 肝 are 10,232 GBK bytes, plus x makes 10,233, and with the separator
    // 10,239: the longest value the write accepts, and read returns it whole.
    void longestTemplateReadsBackWhole() {
        TemplateFile f = file();
        const QString description = QString(10233 / 2, u'肝') + u'x';
        QVERIFY(f.write(u("肝脏"), u("长"), {description, {}}).isDone());
        QCOMPARE(f.read(u("肝脏"), u("长")).description, description);
    }

    // 6000 characters are 12,000 GBK bytes, more than a write allows, so this value is written
    // directly as raw bytes.
    void overLongStoredValueReadsShortened() {
        const QString description = QString(6000, u'肝');
        writeBytes(path(), gbkLines({u("[肝脏]"), u("长=") + description + u("★◎◆结论")}));
        const Template read = file().read(u("肝脏"), u("长"));
        // Reading keeps 5119 characters, 10,238 bytes, so the separator after byte 12,000 is never
        // reached and the conclusion comes back empty.
        QCOMPARE(read.description, QString(5119, u'肝'));
        QCOMPARE(read.conclusion, QString());
    }

    void organOrEntryGbkCannotHoldIsNeitherSavedNorRenamedTo() {
        TemplateFile f = file();
        // Three attempts in a row, each refused, show that a refusal leaves nothing behind that
        // would let a retry through.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.write(u("肝脏²"), u("正常"), {u("x"), {}}).status, Change::Status::Refused);
        // Only the character GBK cannot hold, µ, is named in the message.
        QCOMPARE(f.renameOrgan(u("胆囊"), u("胆囊µ")).message, u("含有GBK编码无法保存的字符：µ，请删去或改写后再试。"));
        QCOMPARE(f.renameDisease(u("胆囊"), u("正常"), u("正常²")).status, Change::Status::Refused);
        QCOMPARE(readBytes(path()), gbkLines(kFixture));
    }

    // Every name saved is listed, however many: nothing becomes unreachable in the tree.
    void listingShowsEveryName() {
        // Builds 40 organs named with a zero-padded two-digit counter, 器官00 to 器官39, each with one
        // entry, then one organ 多病 holding 60 entries, 病00 to 病59.
        QStringList lines;
        QStringList organs;
        for (int i = 0; i < 40; ++i) {
            organs << u("器官%1").arg(i, 2, 10, QChar(u'0'));
            lines << u("[") + organs.last() + u("]") << u("正常=★◎◆");
        }
        organs << u("多病");
        lines << u("[多病]");
        QStringList diseases;
        for (int i = 0; i < 60; ++i) {
            diseases << u("病%1").arg(i, 2, 10, QChar(u'0'));
            lines << diseases.last() + u("=★◎◆");
        }
        writeBytes(path(), gbkLines(lines));
        QCOMPARE(file().organs(), organs);
        QCOMPARE(file().diseases(u("多病")), diseases);
        const QList<OrganNode> tree = file().tree();
        // tree has one node per organ header, 41 here, in file order.
        QCOMPARE(tree.size(), organs.size());
        QCOMPARE(tree.last().diseases, diseases);
        // A write of a new organ after the listing must show up as the last tree node.
        QVERIFY(file().write(u("新器官"), u("正常"), {u("x"), {}}).isDone());
        QCOMPARE(file().tree().last().organ, u("新器官"));
    }

    // A hand-edited file may repeat an organ, or an entry in an organ: the tree lists each
    // copy with its own entries, shows each copy's own texts, and a deletion removes only
    // the copy it names.
    void repeatedOrgansAndEntriesAreListedReadAndDeletedOneByOne() {
        // The first 肝脏 block holds 正常 twice, and a second 肝脏 block follows 胆囊; tree keeps them
        // apart instead of merging them by name.
        writeBytes(path(),
                   gbkLines({u("[肝脏]"),
                             u("正常=第一★◎◆甲"),
                             u("正常=第二★◎◆乙"),
                             u("[胆囊]"),
                             u("正常=★◎◆"),
                             u("[肝脏]"),
                             u("肝囊肿=第三★◎◆丙")}));
        const QList<OrganNode> tree = file().tree();
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree.at(0).diseases, QStringList({u("正常"), u("正常")}));
        QCOMPARE(tree.at(2).organ, u("肝脏"));
        QCOMPARE(tree.at(2).diseases, QStringList({u("肝囊肿")}));
        // The last two arguments are copy indices: organ copy 0 with entry copy 1 selects the
        // second 正常 line, organ copy 1 with entry copy 0 the entry in the second 肝脏 block.
        QCOMPARE(file().read(u("肝脏"), u("正常"), 0, 1), (Template{u("第二"), u("乙")}));
        QCOMPARE(file().read(u("肝脏"), u("肝囊肿"), 1, 0), (Template{u("第三"), u("丙")}));

        // Removing entry copy 1 and then organ copy 1 leaves only the first 肝脏 with its first 正常,
        // followed by 胆囊.
        QVERIFY(file().removeDisease(u("肝脏"), u("正常"), 0, 1));
        QVERIFY(file().removeOrgan(u("肝脏"), 1));
        QCOMPARE(readBytes(path()), gbkLines({u("[肝脏]"), u("正常=第一★◎◆甲"), u("[胆囊]"), u("正常=★◎◆")}));
        QVERIFY(file().removeOrgan(u("肝脏"), 1));  // gone already: nothing changes
        // Without an index the remaining first copy is removed together with its entry.
        QVERIFY(file().removeOrgan(u("肝脏")));
        QCOMPARE(readBytes(path()), gbkLines({u("[胆囊]"), u("正常=★◎◆")}));
    }

    // What is in place of the file is read only when it is a regular file of sane size.
    void onlyARegularFileIsRead() {
        const QString fifo = m_dir.filePath(u("管道.txt"));
        // mkfifo makes a named pipe, whose open for reading would normally block until some writer
        // opens it.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(TemplateFile(fifo).tree().isEmpty());  // returns at once instead of waiting for a writer
        // Writing to the pipe path is refused with kFileNotWritten.
        QCOMPARE(TemplateFile(fifo).write(u("肝脏"), u("正常"), {u("x"), {}}).message, texts::kFileNotWritten);
        const QString zero = m_dir.filePath(u("零.txt"));
        // A symlink to /dev/zero yields an endless stream of zero bytes; organs must still come
        // back empty.
        QVERIFY(QFile::link(u("/dev/zero"), zero));
        QVERIFY(TemplateFile(zero).organs().isEmpty());  // never reads without end
    }

    void renameChangesOnlyItsOwnLine_data() {
        QTest::addColumn<QString>("organ");
        QTest::addColumn<QString>("disease");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("newLine");
        // The new name goes through text::removeSpaces first, so " 胆  道" becomes 胆道 and only
        // fixture index 4, the second organ header, changes.
        QTest::newRow("organ") << u("胆囊") << QString() << u(" 胆  道") << 4 << u("[胆道]");
        // line -1 marks rows whose name does not change: the call reports Unchanged and the file
        // keeps its bytes.
        QTest::newRow("organ, same name") << u("胰腺") << QString() << u("胰腺") << -1 << QString();
        QTest::newRow("entry, letter case only") << u("肝脏") << u("备注") << u("备注") << -1 << QString();
        // Only the second organ's 正常 at index 5 is renamed; the same name under another organ
        // neither blocks the rename nor changes.
        QTest::newRow("entry shared with another organ")
            << u("胆囊") << u("正常") << u("未见异常") << 5 << u("未见异常=肝脏正常★◎◆肝未见异常");
        // 胆囊结石 exists only under another organ, so 肝脏's 肝囊肿 may take it: a name must be unique
        // within its own organ.
        QTest::newRow("entry to a name another organ has")
            << u("肝脏") << u("肝囊肿") << u("胆囊结石") << 2 << u("胆囊结石=囊肿★◎◆肝囊肿");
    }
    void renameChangesOnlyItsOwnLine() {
        QFETCH(QString, organ);
        QFETCH(QString, disease);
        QFETCH(QString, newName);
        QFETCH(int, line);
        QFETCH(QString, newLine);
        TemplateFile f = file();
        const QString name = text::removeSpaces(newName);
        const Change change = disease.isEmpty() ? f.renameOrgan(organ, name) : f.renameDisease(organ, disease, name);
        QStringList expected = kFixture;
        if (line >= 0)
            expected[line] = newLine;
        // The expected status follows from whether the row expects a changed line at all.
        QCOMPARE(change.status, line >= 0 ? Change::Status::Done : Change::Status::Unchanged);
        QCOMPARE(readBytes(path()), gbkLines(expected));
    }

    void renameRefusesEmptyTakenAndUnreadableNames_data() {
        QTest::addColumn<QString>("organ");
        QTest::addColumn<QString>("disease");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        // Each row hits a different refusal: empty organ name, organ name already used, empty
        // entry name, entry name already used in the same organ, and a key with =.
        QTest::newRow("organ, empty") << u("肝脏") << QString() << QString() << texts::kOrganNameEmpty;
        QTest::newRow("organ, taken") << u("肝脏") << QString() << u("胆囊") << texts::kDuplicateOrganName;
        QTest::newRow("entry, empty") << u("肝脏") << u("正常") << QString() << texts::kDiseaseNameEmpty;
        QTest::newRow("entry, taken in its organ")
            << u("肝脏") << u("正常") << u("肝囊肿") << texts::kDuplicateDiseaseName;
        QTest::newRow("entry with =") << u("肝脏") << u("正常") << u("a=b") << texts::kBadDiseaseName;
    }
    void renameRefusesEmptyTakenAndUnreadableNames() {
        QFETCH(QString, organ);
        QFETCH(QString, disease);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        TemplateFile f = file();
        const Change change =
            disease.isEmpty() ? f.renameOrgan(organ, newName) : f.renameDisease(organ, disease, newName);
        QCOMPARE(change.status, Change::Status::Refused);
        QCOMPARE(change.message, message);
        QCOMPARE(readBytes(path()), gbkLines(kFixture));
    }

    void organMoves_data() {
        QTest::addColumn<QString>("organ");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray unchanged = gbkLines(kFixture);
        // Placement is relative to the target's whole block: After 胰腺 puts 肝脏's four lines after
        // index 8, the end of the file.
        QTest::newRow("first after the last appends")
            << u("肝脏") << u("胰腺") << Placement::After << fixtureLines({4, 5, 6, 7, 8, 0, 1, 2, 3});
        QTest::newRow("last before the first")
            << u("胰腺") << u("肝脏") << Placement::Before << fixtureLines({7, 8, 0, 1, 2, 3, 4, 5, 6});
        QTest::newRow("first before the last")
            << u("肝脏") << u("胰腺") << Placement::Before << fixtureLines({4, 5, 6, 0, 1, 2, 3, 7, 8});
        QTest::newRow("last after the first")
            << u("胰腺") << u("肝脏") << Placement::After << fixtureLines({0, 1, 2, 3, 7, 8, 4, 5, 6});
        // 胆囊 already sits just before 胰腺 and just after 肝脏, so these two moves keep the order and
        // are not done.
        QTest::newRow("second before the third: no-op") << u("胆囊") << u("胰腺") << Placement::Before << unchanged;
        QTest::newRow("second after the first: no-op") << u("胆囊") << u("肝脏") << Placement::After << unchanged;
        QTest::newRow("onto itself") << u("胆囊") << u("胆囊") << Placement::Before << unchanged;
        // A target organ not in the file leaves the bytes as they were.
        QTest::newRow("target gone") << u("胆囊") << u("脾脏") << Placement::After << unchanged;
    }
    void organMoves() {
        QFETCH(QString, organ);
        QFETCH(QString, target);
        QFETCH(Placement, placement);
        QFETCH(QByteArray, expected);
        const Change change = file().moveOrgan(organ, target, placement);
        // A move counts as done exactly when its expected bytes differ from the fixture, which
        // covers the real moves and the no-op rows alike.
        QCOMPARE(change.isDone(), expected != gbkLines(kFixture));
        QCOMPARE(readBytes(path()), expected);
    }

    void organMovedAfterAnUnterminatedLastLineGetsItsOwnLine() {
        QByteArray bytes = gbkLines(kFixture);
        // Dropping the last two bytes leaves the final line of 胰腺's block without its line ending.
        bytes.chop(2);
        writeBytes(path(), bytes);
        QVERIFY(file().moveOrgan(u("肝脏"), u("胰腺"), Placement::After).isDone());
        // The result equals the normal moved fixture, so a line break was added after 胰腺's last
        // line before 肝脏's header; without it the header would join that line.
        QCOMPARE(readBytes(path()), fixtureLines({4, 5, 6, 7, 8, 0, 1, 2, 3}));
    }

    void entryMoves_data() {
        QTest::addColumn<QString>("organ");
        QTest::addColumn<QString>("disease");
        QTest::addColumn<QString>("targetOrgan");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray unchanged = gbkLines(kFixture);
        // Within one organ, After 备注 moves 正常 from index 1 to just after index 3.
        QTest::newRow("down in its organ") << u("肝脏") << u("正常") << u("肝脏") << u("备注") << Placement::After
                                           << fixtureLines({0, 2, 3, 1, 4, 5, 6, 7, 8});
        QTest::newRow("up in its organ") << u("肝脏") << u("备注") << u("肝脏") << u("正常") << Placement::Before
                                         << fixtureLines({0, 3, 1, 2, 4, 5, 6, 7, 8});
        // An entry crosses organs: 肝囊肿 at index 2 lands after 胆囊's 正常 at index 5.
        QTest::newRow("into another organ") << u("肝脏") << u("肝囊肿") << u("胆囊") << u("正常") << Placement::After
                                            << fixtureLines({0, 1, 3, 4, 5, 2, 6, 7, 8});
        QTest::newRow("last organ's entry to the front")
            << u("胆囊") << u("胆囊结石") << u("肝脏") << u("正常") << Placement::Before
            << fixtureLines({0, 6, 1, 2, 3, 4, 5, 7, 8});
        // 正常 already sits just before 肝囊肿 and 肝囊肿 just after 正常, so these rows leave the bytes
        // unchanged.
        QTest::newRow("just before its follower: no-op")
            << u("肝脏") << u("正常") << u("肝脏") << u("肝囊肿") << Placement::Before << unchanged;
        QTest::newRow("just after its predecessor: no-op")
            << u("肝脏") << u("肝囊肿") << u("肝脏") << u("正常") << Placement::After << unchanged;
        QTest::newRow("onto itself") << u("肝脏") << u("正常") << u("肝脏") << u("正常") << Placement::After
                                     << unchanged;
    }
    void entryMoves() {
        QFETCH(QString, organ);
        QFETCH(QString, disease);
        QFETCH(QString, targetOrgan);
        QFETCH(QString, target);
        QFETCH(Placement, placement);
        QFETCH(QByteArray, expected);
        const Change change = file().moveDisease(organ, disease, targetOrgan, target, placement);
        QCOMPARE(change.isDone(), expected != gbkLines(kFixture));
        QCOMPARE(readBytes(path()), expected);
    }

    void entryMoveRefusesASecondEntryOfTheSameName() {
        // Moving 胆囊's 正常 next to 胰腺's own 正常 would give 胰腺 two entries of one name, so it is
        // refused with kDuplicateEntry.
        const Change change = file().moveDisease(u("胆囊"), u("正常"), u("胰腺"), u("正常"), Placement::After);
        QCOMPARE(change.status, Change::Status::Refused);
        QCOMPARE(change.message, texts::kDuplicateEntry);
        QCOMPARE(readBytes(path()), gbkLines(kFixture));
    }

    void damagedFileOpensAndKeepsItsBytesThroughEdits() {
        // Lines the parser cannot use: one without =, a header whose byte is not GBK, and an entry
        // of undecodable bytes; they must survive edits byte for byte.
        const QByteArray junk("garbage without equals\r\n[\xff]\r\n\x80=\xa1\r\n");
        const QByteArray notGbk("\xff");
        auto g = [](const char* utf8) { return gbk::encode(QString::fromUtf8(utf8)); };
        // The file also mixes CRLF and bare LF endings, has a blank line after the 肝脏 entry, an
        // organ with no entries, and a non-GBK byte inside a stored value.
        writeBytes(path(), junk + g("[空器官]\r\n[肝脏]\r\n正常=") + notGbk + g("A★◎◆x\r\n\r\n[胆囊]\nbroken line\n"));
        TemplateFile f = file();
        // Four organs: the undecodable header counts, besides 空器官, 肝脏 and 胆囊.
        QCOMPARE(f.organs().size(), 4);
        QCOMPARE(f.diseases(u("空器官")), QStringList());
        // The bad byte in the description does not keep the conclusion from reading as x.
        QCOMPARE(f.read(u("肝脏"), u("正常")).conclusion, u("x"));
        QVERIFY(f.renameDisease(u("肝脏"), u("正常"), u("未见异常")).isDone());
        QVERIFY(f.moveOrgan(u("胆囊"), u("空器官"), Placement::Before).isDone());
        // The rename changes only the key and keeps the bad byte; 胆囊's block moves with its LF
        // endings, the junk stays at the start, and the blank line stays with 肝脏's block, now at
        // the end of the file.
        QCOMPARE(readBytes(path()),
                 junk + g("[胆囊]\nbroken line\n[空器官]\r\n[肝脏]\r\n未见异常=") + notGbk + g("A★◎◆x\r\n\r\n"));
    }

    // The byte-order mark goes: it must not travel into the middle of the file with its organ.
    void byteOrderMarkAndLoneCarriageReturnsAreReadAsTheIniServiceReadsThem() {
        // The byte-order mark precedes the first header, and each line ends with a bare CR.
        const QByteArray bom("\xEF\xBB\xBF");
        writeBytes(path(), bom + gbk::encode(u("[肝脏]\r正常=a★◎◆b\r[胆囊]\r正常=c")));
        TemplateFile f = file();
        QVERIFY(f.renameOrgan(u("肝脏"), u("肝")).isDone());
        QVERIFY(f.moveOrgan(u("胆囊"), u("肝"), Placement::Before).isDone());
        // Lone CRs are kept as line endings, and 胆囊's last line, which had none, gains CRLF so it
        // stays apart from the [肝] header that now follows it.
        QCOMPARE(readBytes(path()), gbk::encode(u("[胆囊]\r正常=c\r\n[肝]\r正常=a★◎◆b\r")));
    }

    void missingFileReadsEmptyAndIsCreatedByAWrite() {
        // init wrote the file before this test, so it is removed first.
        QFile::remove(path());
        TemplateFile f = file();
        QCOMPARE(f.organs(), QStringList());
        // Renaming in a missing file finds nothing and reports Unchanged, not Refused.
        QCOMPARE(f.renameOrgan(u("肝脏"), u("肝")).status, Change::Status::Unchanged);
        // The first write creates the file holding only the new organ header and its entry.
        QVERIFY(f.write(u("肝脏"), u("正常"), {u("a"), u("b")}).isDone());
        QCOMPARE(readBytes(path()), gbkLines({u("[肝脏]"), u("正常=a★◎◆b")}));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, enough for tests that use no widgets.
QTEST_GUILESS_MAIN(TestTemplateFile)
#include "test_template_file.moc"
