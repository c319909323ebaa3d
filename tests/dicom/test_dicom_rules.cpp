/*
 * Tests the station's DICOM rules without a GUI. They cover age arithmetic and DICOM age strings,
 * how person names are shown, PACS settings kept in a file, address checks, failure messages, and
 * decoding of texts from servers. They also cover a guard that screens received bytes before
 * parsing, worklist ordering, new UIDs, and how exams in an exam database get patient IDs and
 * UIDs. Helpers in the anonymous namespace open a fresh exam database, encode text, assemble a
 * server's answer from pdu_bytes.h pieces and feed it to ReceivedDataGuard in pieces. Each
 * data-driven test pairs a _data slot with the slot that fetches its columns, and every test makes
 * its own temporary folder.
 */
#include "pdu_bytes.h"

#include "dicom/character_sets.h"
#include "dicom/dicom_settings.h"
#include "dicom/exam_identity.h"
#include "dicom/link_failure.h"
#include "dicom/received_data_guard.h"
#include "dicom/uids.h"
#include "dicom/worklist.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "support/sample_exams.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso;
using namespace lumeso::dicom;

namespace {

// An exam database whose exams are added as the form files them.
struct ExamsFixture {
    // A failed QVERIFY or QCOMPARE here records the failure and returns from the constructor only,
    // so the test goes on with an unopened store and its later checks fail as well.
    explicit ExamsFixture(const QString& path) {
        QVERIFY(records::ExamStore::create(path));
        QCOMPARE(store.open(path), records::OpenError::None);
    }
    // Every exam is filed at the same fixed time, 2024-03-10 09:30:00, so exams differ only by
    // name, sex and the labelled number. The label says what kind of number the address field
    // holds; the tests below show that only some labels yield a patient ID.
    records::ExamRecord add(const QString& name, const QString& sex, const char16_t* label, const char16_t* address) {
        records::ExamForm form = examOn(QStringLiteral("2024-03-10 09:30:00"), name, sex);
        form.addressLabel = QString::fromUtf16(label);
        form.address = QString::fromUtf16(address);
        const auto index = store.archive(form);
        // An empty ExamRecord stands for a failed archive or read-back, which examIdentity then
        // refuses for lacking an exam identity.
        return index ? store.exam(*index).value_or(records::ExamRecord{}) : records::ExamRecord{};
    }
    records::ExamStore store;
};
// Makes legacy-encoded bytes such as GB18030 or EUC-KR for the decoding tests.
QByteArray encoded(const char* codec, const QString& text) { return QStringEncoder(codec).encode(text); }

// A worklist answer as a server sends it: command, then the data set, each in a P-DATA-TF
// PDU, after the association's accept PDU.
QByteArray answerStream(const QByteArray& dataSet) {
    // The accept PDU is 200 zero bytes, which the guard is expected to let pass. The command is a
    // C-FIND response with message ID 1 and status 0xff00, built with withDataSet true, so its
    // command data-set type announces the data set that follows. Control 0x03 marks the command's
    // last fragment and 0x02 the data set's, each sent whole in one PDV.
    return pdu::pdu(0x02, QByteArray(200, '\0')) + pdu::pdu(0x04, pdu::pdv(1, 0x03, pdu::findResponse(1, 0xff00, true)))
           + pdu::pdu(0x04, pdu::pdv(1, 0x02, dataSet));
}

// The stream fed to a new guard in pieces of chunk bytes; the first refusal, Other when the
// stream passed.
LinkFailure guarded(const QByteArray& stream, qsizetype chunk, ReceiveLimits limits = {}) {
    // A new guard for each call, so byte counts and nesting state never carry over from one stream
    // to the next.
    ReceivedDataGuard guard(limits);
    // Example: a 10-byte stream with chunk 3 goes in as pieces of 3, 3, 3 and 1 bytes. A chunk
    // larger than the stream sends it in one piece, and chunk 1 splits every header across calls.
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        const QByteArray piece = stream.mid(at, chunk);
        if (const auto refused = guard.take(reinterpret_cast<const unsigned char*>(piece.constData()),
                                            static_cast<size_t>(piece.size())))
            return *refused;
    }
    // Other stands for "no refusal", so a test that expects a stream to pass compares with Other.
    return LinkFailure::Other;
}

}  // namespace

// Each private slot is one test case. Slots ending in _data only fill the rows for the slot of the
// same name.
class TestDicomRules : public QObject {
    Q_OBJECT
private slots:
    // Expected ages on a scheduled day. The number and its unit (years, months or days) are chosen
    // by how old the patient is, and both are empty when no age can be given.
    void ageOnAScheduledDay_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        // The day before the 44th birthday still counts 43 years.
        QTest::newRow("years") << QDate(1980, 3, 15) << QDate(2024, 3, 14) << "43"
                               << "岁";
        QTest::newRow("birthday") << QDate(1980, 3, 15) << QDate(2024, 3, 15) << "44"
                                  << "岁";
        // From 20 May 2023 to 19 March 2024 is nine whole months, one day short of ten, and under
        // a year, so the age is given in months.
        QTest::newRow("months under a year") << QDate(2023, 5, 20) << QDate(2024, 3, 19) << "9"
                                             << "月";
        // 2024 is a leap year: 20 February to 10 March is 9 days to the end of February's 29 days
        // plus 10, which makes 19 days.
        QTest::newRow("days under a month") << QDate(2024, 2, 20) << QDate(2024, 3, 10) << "19"
                                            << "天";
        QTest::newRow("born that day") << QDate(2024, 3, 10) << QDate(2024, 3, 10) << "0"
                                       << "天";
        // In a year without 29 February the first birthday is not reached on 28 February, so the
        // age is still 11 months.
        QTest::newRow("29 February") << QDate(2020, 2, 29) << QDate(2021, 2, 28) << "11"
                                     << "月";
        // A birth after the day and an invalid birth date both give an empty number and unit
        // rather than a negative or zero age.
        QTest::newRow("birth after the day") << QDate(2025, 1, 1) << QDate(2024, 3, 10) << ""
                                             << "";
        QTest::newRow("no birth date") << QDate() << QDate(2024, 3, 10) << ""
                                       << "";
    }
    void ageOnAScheduledDay() {
        QFETCH(QDate, birth);
        QFETCH(QDate, day);
        const Age age = ageOn(birth, day);
        QTEST(age.number, "number");
        QTEST(age.unit, "unit");
    }

    // DICOM age strings (three digits and a unit letter) read into an age and written back. The
    // back column shows what survives a round trip.
    void dicomAgeStrings_data() {
        QTest::addColumn<QString>("dicom");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("back");  // written back from the age read
        QTest::newRow("years") << "045Y"
                               << "45"
                               << "岁"
                               << "045Y";
        QTest::newRow("months") << "006M"
                                << "6"
                                << "月"
                                << "006M";
        // Weeks have no unit of their own in the result: 3 weeks are read as 3 × 7 = 21 days and
        // written back as 021D, not 003W.
        QTest::newRow("weeks as days") << "003W"
                                       << "21"
                                       << "天"
                                       << "021D";
        QTest::newRow("days") << "010D"
                              << "10"
                              << "天"
                              << "010D";
        // Without a unit letter, or with a lower-case one, the string is refused: number, unit and
        // the written-back value are all empty.
        QTest::newRow("no unit") << "45"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("lower case") << "045y"
                                    << ""
                                    << ""
                                    << "";
    }
    void dicomAgeStrings() {
        QFETCH(QString, dicom);
        const Age age = ageFromDicom(dicom);
        QTEST(age.number, "number");
        QTEST(age.unit, "unit");
        QTEST(dicomAge(age), "back");
        // A number of four digits cannot be written in the three-digit form, so it gives an empty
        // string.
        QCOMPARE(dicomAge({QStringLiteral("1000"), QStringLiteral("岁")}), QString());
    }

    // How a DICOM person name is shown. A non-empty ideographic group (the second, after '=') wins
    // over the first group. Latin components are joined with a space, Chinese ones without.
    void personNamesAsShown_data() {
        QTest::addColumn<QString>("dicom");
        QTest::addColumn<QString>("shown");
        QTest::newRow("latin") << "Doe^John"
                               << "Doe John";
        QTest::newRow("ideographic group wins") << "Zhang^San=张^三=zhang^san"
                                                << "张三";
        QTest::newRow("chinese in the first group") << "张^三"
                                                    << "张三";
        // An ideographic group holding only carets counts as empty, so the first group is shown.
        QTest::newRow("empty ideographic group") << "Li^Si=^"
                                                 << "Li Si";
        // Empty trailing components leave no trailing spaces.
        QTest::newRow("trailing carets") << "Wang^^^^"
                                         << "Wang";
        QTest::newRow("empty") << ""
                               << "";
    }
    void personNamesAsShown() {
        QFETCH(QString, dicom);
        QTEST(displayName(dicom), "shown");
    }

    // The file is named set.dll, as the station's settings file; it need not exist at first.
    // Before anything is written, nothing counts as configured and the calling AE title falls back
    // to LUMESO, with the patient ID prefix made from it plus '-'.
    void settingsRoundTripInTheirOwnSection() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("set.dll"));
        QVERIFY(!readPacsSettings(file).anyConfigured());
        QCOMPARE(readPacsSettings(file).callingAeTitle(), QStringLiteral("LUMESO"));
        QCOMPARE(readPacsSettings(file).stationPatientIdPrefix(), QStringLiteral("LUMESO-"));

        // A station AE title of its own replaces the default in both the calling AE title and the
        // prefix, as the reads below check.
        PacsSettings settings;
        settings.stationAeTitle = QStringLiteral("US_ROOM1");
        settings.pacs = {QStringLiteral("pacs.hospital"), 104, QStringLiteral("PACS")};
        settings.worklist = {QStringLiteral("10.0.0.5"), 4242, QStringLiteral("RIS")};
        QVERIFY(writePacsSettings(file, settings));
        const PacsSettings read = readPacsSettings(file);
        QCOMPARE(read.callingAeTitle(), QStringLiteral("US_ROOM1"));
        QCOMPARE(read.stationPatientIdPrefix(), QStringLiteral("US_ROOM1-"));
        QCOMPARE(read.pacs.host, settings.pacs.host);
        QCOMPARE(read.pacs.port, 104);
        QCOMPARE(read.worklist.aeTitle, QStringLiteral("RIS"));
        QVERIFY(read.pacs.configured() && read.worklist.configured());

        // Emptied again: the link is off.
        QVERIFY(writePacsSettings(file, PacsSettings{}));
        QVERIFY(!readPacsSettings(file).anyConfigured());
    }

    // Which peer addresses are refused. A row's words must appear in the message, and a usable row
    // expects none.
    void unusableAddressesAreNamed_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("aeTitle");
        QTest::addColumn<QString>("words");  // a part of the message, empty when usable
        QTest::newRow("usable") << "127.0.0.1" << 104 << "PACS"
                                << "";
        // Sixteen characters is the longest AE title taken, and the seventeen-character row below
        // is refused.
        QTest::newRow("sixteen characters") << "h" << 1 << "ABCDEFGHIJKLMNOP"
                                            << "";
        QTest::newRow("no host") << "" << 104 << "PACS"
                                 << "地址为空";
        QTest::newRow("chinese host") << "影像服务器" << 104 << "PACS"
                                      << "只能是英文主机名";
        // Ports 0 and 65536 fall outside the 16-bit range from 1 to 65535 and are refused.
        QTest::newRow("port zero") << "h" << 0 << "PACS"
                                   << "端口";
        QTest::newRow("port too large") << "h" << 65536 << "PACS"
                                        << "端口";
        QTest::newRow("no AE title") << "h" << 104 << ""
                                     << "AE名称为空";
        QTest::newRow("chinese AE title") << "h" << 104 << "影像"
                                          << "只能由英文字母";
        QTest::newRow("latin-1 AE title") << "h" << 104 << "PACSé"
                                          << "只能由英文字母";
        QTest::newRow("seventeen characters") << "h" << 104 << "ABCDEFGHIJKLMNOPQ"
                                              << "最多16个字符";
        QTest::newRow("backslash") << "h" << 104 << "A\\B"
                                   << "只能由英文字母";
        // A port written into the host is refused, including a bracketed IPv6 address with one.
        QTest::newRow("port in the host") << "127.0.0.1:11112" << 104 << "PACS"
                                          << "不能带端口";
        QTest::newRow("bracketed address with port") << "[::1]:104" << 104 << "PACS"
                                                     << "不能带端口";
    }
    void unusableAddressesAreNamed() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, aeTitle);
        QFETCH(QString, words);
        const QString problem = peerProblem({host, port, aeTitle}, QStringLiteral("PACS"));
        // Message and expectation must be empty together. The contains check below then passes
        // trivially for usable rows, since every string contains the empty string.
        QCOMPARE(problem.isEmpty(), words.isEmpty());
        QVERIFY2(problem.contains(words), qPrintable(problem));
    }

    // Failures in words that say what to do, naming the server the call was for.
    void failuresInWords_data() {
        // The host ris.local and the 3 seconds passed below must show up in the texts that use
        // them. ServerRole::Any names a DICOM server in general rather than the PACS or the
        // worklist.
        QTest::addColumn<LinkFailure>("failure");
        QTest::addColumn<ServerRole>("role");
        QTest::addColumn<QString>("words");
        QTest::newRow("nothing listening")
            << LinkFailure::NotListening << ServerRole::Pacs << "PACS服务器拒绝连接，请检查地址和端口。";
        QTest::newRow("no answer") << LinkFailure::NoAnswer << ServerRole::Worklist
                                   << "工作列表服务器在3秒内没有应答，请检查网络和服务器是否正常运行。";
        QTest::newRow("unknown host") << LinkFailure::HostUnknown << ServerRole::Any
                                      << "找不到DICOM服务器的地址“ris.local”，请检查地址是否填写正确。";
        QTest::newRow("rejected") << LinkFailure::AssociationRejected << ServerRole::Pacs
                                  << "PACS服务器不接受本站的连接，请检查本站AE名称和服务器的AE名称是否已在服务器登记。";
        QTest::newRow("malformed answer") << LinkFailure::AnswerMalformed << ServerRole::Worklist
                                          << "工作列表服务器的应答格式有误，已拒收，请联系信息科。";
    }
    void failuresInWords() {
        QFETCH(LinkFailure, failure);
        QFETCH(ServerRole, role);
        QFETCH(QString, words);
        QCOMPARE(failureWords(failure, role, QStringLiteral("ris.local"), 3), words);
    }

    // Texts from servers decoded by their character set, ISO 2022 code extensions included
    // (also the common single value "ISO 2022 IR 58"), without escape sequences or control
    // characters.
    void textsFromServers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("characterSets");
        QTest::addColumn<QString>("text");
        // Named gb2312 here and used in the rows below as the escape that switches to the IR 58
        // set.
        const QByteArray gb2312 = QByteArrayLiteral("\x1b$)A");
        QTest::newRow("IR 58 named alone") << gb2312 + encoded("GB18030", QStringLiteral("张三")) << "ISO 2022 IR 58"
                                           << "张三";
        // The IR 58 text is expected to decode even when the bytes carry no escape at all.
        QTest::newRow("IR 58 without an escape") << encoded("GB18030", QStringLiteral("张三")) << "ISO 2022 IR 58"
                                                 << "张三";
        QTest::newRow("IR 58 in name groups")
            << QByteArrayLiteral("Zhang^San=") + gb2312 + encoded("GB18030", QStringLiteral("张")) + "^" + gb2312
                   + encoded("GB18030", QStringLiteral("三"))
            << "\\ISO 2022 IR 58"
            << "Zhang^San=张^三";
        QTest::newRow("IR 87") << QByteArrayLiteral("Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B")
                               << "\\ISO 2022 IR 87"
                               << "Yamada^Tarou=山田^太郎";
        QTest::newRow("IR 149") << QByteArrayLiteral("Hong^Gildong=\x1b$)C") + encoded("EUC-KR", QStringLiteral("洪"))
                                       + "^\x1b$)C" + encoded("EUC-KR", QStringLiteral("吉洞"))
                                << "\\ISO 2022 IR 149"
                                << "Hong^Gildong=洪^吉洞";
        // With no character set declared, both GB18030 and UTF-8 bytes are expected to come out as
        // the same Chinese text.
        QTest::newRow("undeclared GB18030") << encoded("GB18030", QStringLiteral("欧阳娜娜")) << ""
                                            << "欧阳娜娜";
        QTest::newRow("undeclared UTF-8") << QStringLiteral("欧阳娜娜").toUtf8() << ""
                                          << "欧阳娜娜";
        // Surrounding spaces are trimmed, and CR, LF, tab, ESC and DEL inside the text are dropped
        // rather than replaced, which joins the words.
        QTest::newRow("control characters") << QByteArrayLiteral(" Zhang\r\nSan\tX\x1b\x7f ") << ""
                                            << "ZhangSanX";
        QTest::newRow("NUL inside") << QByteArray("A\0B", 3) << ""
                                    << "AB";
    }
    void textsFromServers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, characterSets);
        QFETCH(QString, text);
        // Decoding and cleaning run as two steps, the cleaning of receivedText applied to the
        // decoded text, as the program does with received values.
        QCOMPARE(receivedText(decodeText(bytes, characterSets.split(u'\\'))), text);
    }

    // Received texts are cut to 1024 characters: 5000 characters in give 1024 out.
    void receivedTextsAreBounded() { QCOMPARE(receivedText(QString(5000, u'张')).size(), 1024); }

    // What a server sends is refused before it is parsed when it nests too deeply or is
    // too large, however the stream is cut into pieces; a well-formed answer passes.
    void guardRefusesHostileAnswers() {
        // "Zhang^San" has nine characters, so element pads it to ten: 8 header bytes plus 10 make
        // an 18-byte element.
        const QByteArray name = pdu::element(0x0010, 0x0010, QByteArrayLiteral("Zhang^San"));
        // The step is 10 bytes for "US" plus 16 for the date, 26 in all.
        const QByteArray step = pdu::element(0x0008, 0x0060, QByteArrayLiteral("US"))
                                + pdu::element(0x0040, 0x0002, QByteArrayLiteral("20240310"));
        // Defined-length sequence and item, then an undefined-length one, as servers mix them.
        const QByteArray definedStep = pdu::tag(0x0040, 0x0100, static_cast<quint32>(step.size() + 8))
                                       + pdu::tag(0xfffe, 0xe000, static_cast<quint32>(step.size())) + step;
        // A realistic answer: the UTF-8 character set, the name, a defined-length sequence (length
        // 26 + 8 = 34, counting the item header) holding an item of 26, then three
        // undefined-length sequences nested in each other.
        const QByteArray answer = pdu::element(0x0008, 0x0005, QByteArrayLiteral("ISO_IR 192")) + name + definedStep
                                  + pdu::nestedSequences(3);
        // The same answer must pass whatever the piece size, so the guard has to keep its parsing
        // state across calls even when a tag or length is split.
        for (const qsizetype chunk : {1, 2, 3, 5, 7, 64, 100000})
            QVERIFY2(guarded(answerStream(answer), chunk) == LinkFailure::Other, qPrintable(QString::number(chunk)));

        for (const qsizetype chunk : {1, 7, 4096}) {
            // Each level adds 16 bytes on opening and 16 on closing, so 20000 levels are 640000
            // bytes. The test expects this to be refused for its depth as malformed, not for its
            // size.
            QCOMPARE(guarded(answerStream(pdu::nestedSequences(20000)), chunk), LinkFailure::AnswerMalformed);
            QCOMPARE(guarded(answerStream(pdu::nestedSequences(17)), chunk), LinkFailure::AnswerMalformed);
        }
        // Together with the 17-level row above, this pins the nesting limit: 16 levels pass and 17
        // are refused.
        QCOMPARE(guarded(answerStream(pdu::nestedSequences(16)), 1), LinkFailure::Other);

        // A value running past its item's end, an item delimiter with no item open, a data
        // set that ends inside a sequence.
        const QByteArray overrun = pdu::tag(0x0040, 0x0100, 16) + pdu::tag(0xfffe, 0xe000, 8)
                                   + pdu::element(0x0010, 0x0010, QByteArrayLiteral("ABCDEFGH"));
        // A delimiter that closes an item when none is open.
        QCOMPARE(guarded(answerStream(overrun), 3), LinkFailure::AnswerMalformed);
        QCOMPARE(guarded(answerStream(pdu::tag(0xfffe, 0xe00d, 0)), 3), LinkFailure::AnswerMalformed);
        // Chopping 8 bytes removes the final sequence delimiter, so the outermost sequence is
        // still open when the data set ends.
        QCOMPARE(guarded(answerStream(pdu::nestedSequences(3).chopped(8)), 3), LinkFailure::AnswerMalformed);

        // A PDU that says it holds 100 MB; an answer larger than a message may be; more
        // than an association may receive in all.
        QCOMPARE(guarded(pdu::pdu(0x04, QByteArray()).left(2) + pdu::uint32Big(100u << 20), 1),
                 LinkFailure::AnswerTooLarge);
        // The stream is over 200 kB, under the first limit of 1 MiB but over the 100000 given as
        // the second, so that limit is the one that refuses it.
        QCOMPARE(guarded(answerStream(pdu::element(0x0010, 0x0010, QByteArray(200000, 'A'))), 4096, {1u << 20, 100000}),
                 LinkFailure::AnswerTooLarge);
        // Each copy is small: 206 bytes of accept PDU, 94 of command PDU and 30 of data PDU, 330
        // in all, which makes 33000 bytes for 100 copies.
        QByteArray many;
        for (int i = 0; i < 100; ++i)
            many += answerStream(name);
        // Over 10000 bytes in total is refused, though no single message comes near any limit.
        QCOMPARE(guarded(many, 512, {10000}), LinkFailure::AnswerTooLarge);
    }

    // The worklist list goes by scheduled time; items without one come last, and equal times
    // keep the server's order.
    void worklistBySchedule() {
        // Five items on one day: two share 8:30 to test that the sort keeps the server's order,
        // and one has no time.
        const QDate day(2024, 3, 10);
        QList<WorklistItem> items(5);
        const QStringList names = {QStringLiteral("十点"),
                                   QStringLiteral("无时间"),
                                   QStringLiteral("八点半甲"),
                                   QStringLiteral("八点半乙"),
                                   QStringLiteral("七点")};
        // QTime() is invalid, so that item keeps an unset scheduled time and must sort last.
        const QList<QTime> times = {QTime(10, 0), QTime(), QTime(8, 30), QTime(8, 30), QTime(7, 0)};
        for (int i = 0; i < items.size(); ++i) {
            items[i].patientName = names.at(i);
            if (times.at(i).isValid())
                items[i].scheduled = QDateTime(day, times.at(i));
        }
        sortBySchedule(items);
        QStringList order;
        for (const WorklistItem& item : items)
            order.append(item.patientName);
        QCOMPARE(order,
                 (QStringList{QStringLiteral("七点"),
                              QStringLiteral("八点半甲"),
                              QStringLiteral("八点半乙"),
                              QStringLiteral("十点"),
                              QStringLiteral("无时间")}));
    }

    // Two hundred new UIDs, each under the 2.25 root with a decimal integer that has no leading
    // zeros, at most 64 characters long, all different.
    void uidsAreNewAndWellFormed() {
        static const QRegularExpression form(QStringLiteral("^2\\.25\\.(0|[1-9][0-9]*)$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString uid = newUid();
            QVERIFY2(form.match(uid).hasMatch(), qPrintable(uid));
            QVERIFY(uid.size() <= 64);
            seen.insert(uid);
        }
        QCOMPARE(seen.size(), 200);
    }

    // Every patient sent has an ID, and no ID stands for two name+sex pairs: the number
    // typed, unless it was given to another patient; else one the station issues, counting
    // on across exam databases. Asked again, an exam keeps its identity and UIDs.
    void everyPatientGetsAnIdOfTheirOwn() {
        QTemporaryDir dir;
        const QString counter = dir.filePath(QStringLiteral("set.dll"));
        // The station's counter lives in a settings file outside the exam database, so numbers
        // keep counting across databases, as the last check shows.
        const StationPatientIds station{
            QStringLiteral("US1-"),
            [&counter] { return lastStationPatientNumber(counter); },
            [&counter](int number) { QVERIFY(setLastStationPatientNumber(counter, number)); }};
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        // A failure becomes a "失败：" text with its error, so a comparison shows the reason instead
        // of touching an empty result.
        const auto idOf = [&](const records::ExamRecord& exam) {
            const auto identity = examIdentity(f.store.database(), exam, station);
            return identity ? identity->patientId : QStringLiteral("失败：") + identity.error();
        };
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"门诊号", u"MZ42");
        // The number typed under 门诊号 is taken as the patient ID.
        const auto first = examIdentity(f.store.database(), zhang, station);
        QVERIFY(first);
        QCOMPARE(first->patientId, QStringLiteral("MZ42"));
        QVERIFY(!first->studyUid.isEmpty() && first->imageUid != first->reportUid);
        // Asking again must return the same UIDs, so they are stored on the first request and not
        // made anew.
        const auto again = examIdentity(f.store.database(), zhang, station);
        QCOMPARE(again->studyUid, first->studyUid);
        QCOMPARE(again->reportUid, first->reportUid);

        // Same name and sex under another label keeps MZ42, so the reuse follows the name+sex
        // pair, not the label.
        QCOMPARE(idOf(f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"MZ42")), QStringLiteral("MZ42"));
        QCOMPARE(idOf(f.add(QStringLiteral("李四"), QStringLiteral("女"), u"门诊号", u"MZ42")),
                 QStringLiteral("US1-1"));
        QCOMPARE(idOf(f.add(QStringLiteral("张三"), QStringLiteral("女"), u"门诊号", u"MZ42")),
                 QStringLiteral("US1-2"));
        // A bed number is not taken as a patient ID. The next exam of the same 王五 with an empty
        // number gets US1-4, a new number rather than US1-3.
        QCOMPARE(idOf(f.add(QStringLiteral("王五"), QStringLiteral("男"), u"床号", u"12")), QStringLiteral("US1-3"));
        QCOMPARE(idOf(f.add(QStringLiteral("王五"), QStringLiteral("男"), u"住院号", u"")), QStringLiteral("US1-4"));
        // A number typed that looks like one of the station's is not issued again.
        QCOMPARE(idOf(f.add(QStringLiteral("赵六"), QStringLiteral("男"), u"门诊号", u"US1-5")),
                 QStringLiteral("US1-5"));
        // US1-5 was typed for 赵六, so the counter skips it and issues US1-6, leaving 6 as the last
        // number.
        QCOMPARE(idOf(f.add(QStringLiteral("钱七"), QStringLiteral("女"), u"地址", u"")), QStringLiteral("US1-6"));
        QCOMPARE(lastStationPatientNumber(counter), 6);

        ExamsFixture next(dir.filePath(QStringLiteral("新库.edb")));
        // In a new database the counter file still says 6, so the next issue is US1-7.
        QCOMPARE(idOf(next.add(QStringLiteral("孙八"), QStringLiteral("男"), u"地址", u"")), QStringLiteral("US1-7"));
        // A default exam record has no identity, and the error text says so.
        QCOMPARE(examIdentity(f.store.database(), records::ExamRecord{}, station).error(),
                 QStringLiteral("该检查没有检查标识，无法发送。"));
    }

    // A worklist item reaches only the exam of its own patient; an item without a patient
    // ID leaves the choice of one to the first sending.
    void worklistLinkNeedsTheSamePatient() {
        // This station has no counter callbacks; the expected numbers below still begin at
        // LUMESO-1.
        QTemporaryDir dir;
        const StationPatientIds station{QStringLiteral("LUMESO-"), {}, {}};
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        WorklistItem item;
        // The item's name has a space inside, yet it is expected to match the exam of "张三".
        item.patientName = QStringLiteral("张 三");
        item.sex = QStringLiteral("男");
        item.patientId = QStringLiteral("P0001");
        item.admissionId = QStringLiteral("ADM77");
        item.accessionNumber = QStringLiteral("ACC001");
        item.studyInstanceUid = QStringLiteral("1.2.3.4");
        item.birthDate = QDate(1980, 3, 15);
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"ADM77");
        // The exam then takes the item's patient ID, admission and accession numbers, study UID
        // and birth date.
        QVERIFY(linkWorklistItem(f.store.database(), zhang, item));
        const auto linked = examIdentity(f.store.database(), zhang, station);
        QCOMPARE(linked->patientId, QStringLiteral("P0001"));
        QCOMPARE(linked->admissionId, QStringLiteral("ADM77"));
        QCOMPARE(linked->accessionNumber, QStringLiteral("ACC001"));
        QCOMPARE(linked->studyUid, QStringLiteral("1.2.3.4"));
        QCOMPARE(linked->birthDate, QDate(1980, 3, 15));

        const records::ExamRecord li = f.add(QStringLiteral("李四"), QStringLiteral("男"), u"住院号", u"");
        // Another name, or the same name with another sex, is refused, and such exams keep
        // identities of their own (LUMESO-1, a new study UID).
        QVERIFY(!linkWorklistItem(f.store.database(), li, item));
        const records::ExamRecord woman = f.add(QStringLiteral("张三"), QStringLiteral("女"), u"住院号", u"");
        QVERIFY(!linkWorklistItem(f.store.database(), woman, item));
        QCOMPARE(examIdentity(f.store.database(), li, station)->patientId, QStringLiteral("LUMESO-1"));
        QVERIFY(examIdentity(f.store.database(), li, station)->studyUid != QStringLiteral("1.2.3.4"));

        // Without a patient ID the link still succeeds: the exam gets the station's next number
        // but the item's study UID.
        item.patientId.clear();
        const records::ExamRecord noId = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"");
        QVERIFY(linkWorklistItem(f.store.database(), noId, item));
        const auto given = examIdentity(f.store.database(), noId, station);
        QCOMPARE(given->patientId, QStringLiteral("LUMESO-2"));
        QCOMPARE(given->studyUid, QStringLiteral("1.2.3.4"));
    }

    // Rows of the earlier table keyed by 项目编号 move under their exams' identities when
    // they still match their exam; a row without a patient ID gets one, keeping its UIDs.
    void earlierRowsMoveUnderTheExamIdentity() {
        // 张三 has no usable number, so a patient ID must be issued for her. 李四 has MZ1.
        QTemporaryDir dir;
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"地址", u"");
        const records::ExamRecord li = f.add(QStringLiteral("李四"), QStringLiteral("女"), u"门诊号", u"MZ1");
        // Every fixture exam has the same fixed time, so the second row below differs from 李四's
        // exam only by name and patient ID.
        const QString time = records::wallClockText(zhang.time);
        // The file as an earlier version left it: its table in place of today's.
        const QStringList statements = {
            QStringLiteral("DROP TABLE DICOM标识"),
            QStringLiteral(
                "CREATE TABLE DICOM标识 (项目编号 INTEGER PRIMARY KEY, 时间 TEXT NOT NULL, 姓名 TEXT NOT NULL, "
                "患者ID TEXT NOT NULL, 出生日期 TEXT NOT NULL, 检查号 TEXT NOT NULL, 检查项目 TEXT NOT NULL, "
                "检查UID TEXT NOT NULL, 图像序列UID TEXT NOT NULL, 图像UID TEXT NOT NULL, "
                "报告序列UID TEXT NOT NULL, 报告UID TEXT NOT NULL)"),
            QStringLiteral("INSERT INTO DICOM标识 VALUES (%1, '%2', '张三', '', '', '', '', '1.9', '1.9.1', '1.9.1.1', "
                           "'1.9.2', '1.9.2.1')")
                .arg(zhang.number)
                .arg(time),
            // Another exam had 李四's number before her.
            QStringLiteral(
                "INSERT INTO DICOM标识 VALUES (%1, '%2', '王五', 'W5', '', '', '', '1.8', '1.8.1', '1.8.1.1', "
                "'1.8.2', '1.8.2.1')")
                .arg(li.number)
                .arg(time),
        };
        // Each statement is checked on its own so a failing one is named in the output.
        for (const QString& statement : statements)
            QVERIFY2(QSqlQuery(f.store.database()).exec(statement), qPrintable(statement));
        const StationPatientIds station{QStringLiteral("LUMESO-"), {}, {}};
        const auto kept = examIdentity(f.store.database(), zhang, station);
        QVERIFY2(kept, qPrintable(kept.error()));
        QCOMPARE(kept->patientId, QStringLiteral("LUMESO-1"));
        QCOMPARE(kept->studyUid, QStringLiteral("1.9"));
        QCOMPARE(kept->reportUid, QStringLiteral("1.9.2.1"));
        // The 王五 row under 李四's number is not taken: she gets her own MZ1 and a new study UID.
        const auto fresh = examIdentity(f.store.database(), li, station);
        QCOMPARE(fresh->patientId, QStringLiteral("MZ1"));
        QVERIFY(fresh->studyUid != QStringLiteral("1.8"));
    }
};

// Runs the tests with a QCoreApplication only. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDicomRules)
#include "test_dicom_rules.moc"
