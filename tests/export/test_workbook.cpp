/*
 * Tests the xls writer at three levels: a Workbook saved into a compound file, the raw
 * string-table record from biff8::sst, and writeCompoundFile's failure handling. Read-back goes
 * through verifyWorkbook and readWorkbook, which run two external readers over the saved file, so
 * most checks compare whole sheets of cell text rather than bytes. The string-table test instead
 * parses the record stream by hand, following CONTINUE records. It checks record sizes, the flag
 * byte on split strings, surrogate pairs and EXTSST bucket positions.
 */
#include "export/biff8.h"
#include "export/compound_file.h"
#include "export/workbook.h"
#include "support/file_helpers.h"
#include "workbook_reader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

using namespace lumeso::xls;

namespace {

const QString kSong = QStringLiteral("宋体");
const QString kStream = QStringLiteral("Workbook");

// Writes the book as the single stream named kStream; the book's write hands its bytes to the sink
// that writeCompoundFile supplies.
FileError save(const Workbook& book, const QString& path) {
    return writeCompoundFile(path, kStream, [&book](const StreamSink& sink) { return book.write(sink); });
}

// BIFF record headers and string lengths are little-endian 16-bit values; there is no bounds
// check, so position + 2 must lie within bytes.
quint16 u16At(const QByteArray& bytes, qsizetype position) {
    return qFromLittleEndian<quint16>(bytes.constData() + position);
}

// A text of n UTF-16 units cycling through Chinese, ASCII and a character outside the BMP.
QString mixedText(int units, int seed) {
    // The pieces are 2, 2, 2 and 1 UTF-16 units, the third being a surrogate pair; starting at
    // piece seed % 4 shifts where the pairs fall.
    const QString pieces[] = {QStringLiteral("超声"), QStringLiteral("ab"), QStringLiteral("𠀀"), QStringLiteral("镕")};
    QString text;
    for (int i = seed; text.size() < units; ++i)
        text += pieces[i % 4];
    // Cutting at units would tear a pair when the last kept unit is a high surrogate, so one unit
    // fewer is kept. For example, units = 5 and seed = 0 build 超声ab𠀀, whose index 4 is a high
    // surrogate, giving 超声ab of 4 units. units must be at least 1.
    return text.left(units - (text.at(units - 1).isHighSurrogate() ? 1 : 0));
}

}  // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
    void cellsFontAndFormatReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("表.xls"));
        // Font name and point size, then the header, which becomes the sheet's first row.
        Workbook book(kSong, 10, {QStringLiteral("日期"), QStringLiteral("姓名"), QStringLiteral("诊断")});
        book.addRow(
            {QStringLiteral("2024年1月5日9时5分"), QStringLiteral("𠀀镕"), QStringLiteral("脂肪肝\r\n胆囊结石")});
        book.addRow({QString(), QStringLiteral("Ann O'Neil, \"x\""), QString()});
        book.addRow({QStringLiteral("只有一格")});  // missing cells are empty, surplus ones dropped
        book.addRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("多余")});
        QCOMPARE(save(book, path), FileError::None);

        // Both readers must return the CRLF inside a cell, the character outside the BMP and the
        // quotes unchanged. The last two rows show a short row padded to three cells and the
        // fourth cell dropped.
        verifyWorkbook(
            path,
            {{QStringLiteral("sheet1"),
              {{QStringLiteral("日期"), QStringLiteral("姓名"), QStringLiteral("诊断")},
               {QStringLiteral("2024年1月5日9时5分"), QStringLiteral("𠀀镕"), QStringLiteral("脂肪肝\r\n胆囊结石")},
               {QString(), QStringLiteral("Ann O'Neil, \"x\""), QString()},
               {QStringLiteral("只有一格"), QString(), QString()},
               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}}});
        const QJsonObject xlrd = readWorkbook(path).xlrd;
        // xlrd reports the workbook's text encoding as UTF-16 little-endian.
        QCOMPARE(xlrd[QStringLiteral("encoding")].toString(), QStringLiteral("utf_16_le"));
        const QJsonObject song10{{QStringLiteral("name"), kSong}, {QStringLiteral("points"), 10}};
        QCOMPARE(xlrd[QStringLiteral("defaultFont")].toObject(), song10);
        // One format for every cell: wrapping, with a 10-point font.
        QCOMPARE(xlrd[QStringLiteral("formats")].toArray(),
                 QJsonArray({QJsonObject{{QStringLiteral("wrap"), true}, {QStringLiteral("font"), song10}}}));
    }

    // The string table of a large book spreads over CONTINUE records: none longer than the
    // format allows, split strings resuming with their flags, no character pair torn apart,
    // and the EXTSST buckets pointing at string starts.
    void stringTableSplitsIntoContinueRecords() {
        // 3000 strings of 1 to 700 units, plus strings of 9000 and 20000 units that are longer
        // than one record body and so must span several CONTINUE records, with an empty string
        // between them.
        QStringList strings;
        for (int i = 0; i < 3000; ++i)
            strings << mixedText(1 + (i * 37) % 700, i);
        strings << mixedText(9000, 1) << QString() << mixedText(20000, 2);
        // Longer than a cell holds: cut before the pair that would be torn.
        const QString tooLong = QString(biff8::kMaxCellChars - 1, u'长') + QStringLiteral("𠀀") + QStringLiteral("尾");
        strings << tooLong;

        biff8::Bytes out;
        out.zeros(100);  // the table starts somewhere inside the stream
        QList<biff8::StringPosition> buckets;
        // 12345 must come back as the first 32-bit header field and the string count as the
        // second. 100 is the table's stream offset, so bucket positions are absolute, and buckets
        // receives the EXTSST entries.
        biff8::sst(out, strings, 12345, 100, buckets);
        const QByteArray bytes = out.data();

        QByteArray characters;  // the string data without record headers
        QList<qsizetype> recordStarts;
        int continues = 0;
        // Splits the output into records. The first must be SST (0x00FC) and every later one
        // CONTINUE (0x003C), each body no larger than kMaxRecordBody. Bodies are joined into
        // characters, and record starts are kept for the walk below.
        for (qsizetype at = 100; at < bytes.size();) {
            const quint16 type = u16At(bytes, at);
            const quint16 size = u16At(bytes, at + 2);
            QCOMPARE(type, quint16(at == 100 ? 0x00FC : 0x003C));
            QVERIFY(size <= biff8::kMaxRecordBody);
            continues += at == 100 ? 0 : 1;
            recordStarts << at;
            characters += bytes.mid(at + 4, size);
            at += 4 + size;
        }
        // At least 100 CONTINUE records proves the table really spread out.
        QVERIFY(continues >= 100);
        QCOMPARE(qFromLittleEndian<quint32>(characters.constData()), 12345u);
        QCOMPARE(qFromLittleEndian<quint32>(characters.constData() + 4), quint32(strings.size()));

        // Walk the strings through the records as a reader does.
        QCOMPARE(biff8::stringsPerBucket(strings.size()), 24);
        // 3004 strings at 24 per bucket give (3004 + 23) / 24 = 126 buckets, the last one partial.
        QCOMPARE(buckets.size(), (strings.size() + 23) / 24);
        qsizetype record = 0;
        // Skips the first record's 4-byte header and its two 32-bit count fields to reach the
        // first string.
        qsizetype at = 100 + 4 + 8;
        const auto recordEnd = [&] { return recordStarts.at(record) + 4 + u16At(bytes, recordStarts.at(record) + 2); };
        for (qsizetype i = 0; i < strings.size(); ++i) {
            // A string may begin exactly at a record boundary; it then starts in the next record
            // with no extra flag byte, unlike a continued string.
            if (at == recordEnd()) {
                ++record;
                at = recordStarts.at(record) + 4;
            }
            // Every 24th string opens a bucket. Its stream position is the absolute offset, and
            // its record offset is measured from the start of the holding record, header included.
            if (i % 24 == 0) {
                QCOMPARE(qsizetype(buckets.at(i / 24).streamPosition), at);
                QCOMPARE(qsizetype(buckets.at(i / 24).recordOffset), at - recordStarts.at(record));
            }
            // A string header is a 16-bit unit count plus an options byte that must be 1, and the
            // walk reads 16-bit characters right after it.
            const quint16 length = u16At(bytes, at);
            QCOMPARE(quint8(bytes.at(at + 2)), quint8(1));
            at += 3;
            QString text;
            while (text.size() < length) {
                // A string running past a record resumes after a fresh options byte of 1. The part
                // already read must be non-empty and must not end in a high surrogate.
                if (at == recordEnd()) {
                    ++record;
                    at = recordStarts.at(record) + 4;
                    QCOMPARE(quint8(bytes.at(at)), quint8(1));
                    ++at;
                    QVERIFY(!text.isEmpty() && !text.back().isHighSurrogate());
                }
                // Reads as many whole units as remain in this record or in the string, whichever
                // is fewer.
                const qsizetype units = std::min<qsizetype>((recordEnd() - at) / 2, length - text.size());
                for (qsizetype u = 0; u < units; ++u)
                    text += QChar(u16At(bytes, at + 2 * u));
                at += 2 * units;
            }
            // tooLong comes back as kMaxCellChars - 1 units of 长; its pair would straddle the
            // limit, so the pair and the trailing 尾 are dropped.
            QCOMPARE(text, strings.at(i) == tooLong ? tooLong.left(biff8::kMaxCellChars - 1) : strings.at(i));
        }
        // The walk must end exactly at the end of the stream, with no trailing bytes and no record
        // left unread.
        QCOMPARE(at, bytes.size());
    }

    // A round trip through both readers of a book with 2000 mixed-length texts, the end-to-end
    // counterpart of the record-level test above.
    void largeBookReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("大.xls"));
        Workbook book(kSong, 10, {QStringLiteral("序号"), QStringLiteral("内容")});
        QList<QStringList> rows{{QStringLiteral("序号"), QStringLiteral("内容")}};
        for (int i = 0; i < 2000; ++i) {
            rows << QStringList{QString::number(i), mixedText(1 + (i * 53) % 400, i)};
            book.addRow(rows.last());
        }
        QCOMPARE(save(book, path), FileError::None);
        verifyWorkbook(path, {{QStringLiteral("sheet1"), rows}});
    }

    // A worksheet holds 65,536 rows; the table goes on in sheet2 under its header.
    void tableLongerThanASheetContinuesOnTheNext() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("长.xls"));
        Workbook book(kSong, 10, {QStringLiteral("号")});
        NamedSheet first{QStringLiteral("sheet1"), {{QStringLiteral("号")}}};
        NamedSheet second{QStringLiteral("sheet2"), {{QStringLiteral("号")}}};
        // The header plus 65,535 data rows fill sheet1. Rows 65536 to 65540 go to sheet2 under a
        // repeated header, so sheet2 has 6 rows.
        for (int i = 1; i <= 65540; ++i) {
            book.addRow({QString::number(i)});
            (i <= 65535 ? first : second).rows << QStringList{QString::number(i)};
        }
        // The split is already visible through sheetNames before the book is saved.
        QCOMPARE(book.sheetNames(), QStringList({QStringLiteral("sheet1"), QStringLiteral("sheet2")}));
        QCOMPARE(save(book, path), FileError::None);
        verifyWorkbook(path, {first, second});
    }

    // Whatever fails, an earlier file of the name stays and no temporary file is left.
    void failuresKeepTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("旧.xls"));
        // A placeholder that is not a workbook, so any replacement shows up in the byte
        // comparison.
        lumeso::test::writeBytes(path, "earlier");

        // The sink takes 50,000 bytes and then the callback reports failure. The result must be
        // Write, the old bytes must survive, and the folder must hold no leftover file.
        const auto stopsHalfWay = [](const StreamSink& sink) { return sink(QByteArray(50000, 'x')) && false; };
        QCOMPARE(writeCompoundFile(path, kStream, stopsHalfWay), FileError::Write);
        QCOMPARE(lumeso::test::readBytes(path), QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("旧.xls")});

        const auto anything = [](const StreamSink& sink) { return sink(QByteArray(5000, 'x')); };
        // A path inside a missing folder fails as Create; a path naming an existing directory must
        // fail too, with its error kind left open.
        QCOMPARE(writeCompoundFile(dir.filePath(QStringLiteral("无此文件夹/新.xls")), kStream, anything),
                 FileError::Create);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("同名文件夹")));
        QVERIFY(writeCompoundFile(dir.filePath(QStringLiteral("同名文件夹")), kStream, anything) != FileError::None);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("旧.xls")});

        // A successful write replaces the placeholder, and the file starts with the fixed
        // eight-byte compound-file signature.
        QCOMPARE(writeCompoundFile(path, kStream, anything), FileError::None);
        QCOMPARE(lumeso::test::readBytes(path).left(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
