/*
 * Tests the GBK helpers and the text utilities: an encode/decode round trip, byte counting,
 * cutting text to a byte budget without splitting a double-byte character, switching between
 * stored CR LF and text-box LF line breaks, removing spaces, folding full-width forms to half
 * width, and listing the characters GBK cannot encode.
 */
#include "common/gbk.h"

#include <QTest>

using namespace lumeso;

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void roundTrip() {
        const QString text = QStringLiteral("超声所见：Dandy－Walker综合征 mm\r\n");
        const QByteArray bytes = gbk::encode(text);
        // byteLength counts encoded bytes, not characters, so it must match the size of the
        // encoded text.
        QCOMPARE(bytes.size(), gbk::byteLength(text));
        QCOMPARE(gbk::decode(bytes), text);
        QCOMPARE(gbk::encode(QStringLiteral("－")), QByteArray("\xA3\xAD"));
    }
    void leftBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << QStringLiteral("abcdef") << 3 << QStringLiteral("abc");
        // "a" takes 1 byte and the first Chinese character 2, which makes 3; the next would need
        // 5, so it is dropped rather than split.
        QTest::newRow("no split") << QStringLiteral("a肝脏") << 4 << QStringLiteral("a肝");
        QTest::newRow("exact") << QStringLiteral("肝脏") << 4 << QStringLiteral("肝脏");
        // One byte cannot hold a double-byte character, so nothing is kept.
        QTest::newRow("zero") << QStringLiteral("肝") << 1 << QString();
    }
    void leftBytes() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(QString, expected);
        QCOMPARE(gbk::leftBytes(text, bytes), expected);
    }
    void lineBreaks() {
        const QString stored = QStringLiteral("1、肝囊肿。\r\n2、胆囊结石。");
        QCOMPARE(text::toBoxLineBreaks(stored), QStringLiteral("1、肝囊肿。\n2、胆囊结石。"));
        QCOMPARE(text::toStoredLineBreaks(text::toBoxLineBreaks(stored)), stored);
        // Text that already has CR LF is left as it is; no extra CR is added.
        QCOMPARE(text::toStoredLineBreaks(stored), stored);
    }
    // ASCII spaces and the ideographic space are both removed, wherever they stand.
    void spacesAndWidth() { QCOMPARE(text::removeSpaces(QStringLiteral(" 张　三 ")), QStringLiteral("张三")); }
    void halfWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("half");
        QTest::newRow("letters and digits") << QStringLiteral("ａＢ１２") << QStringLiteral("aB12");
        // The fold covers the full-width forms from ！ to ～; U+FF00 and U+FF5F, just outside that
        // range, stay unchanged in the last row.
        QTest::newRow("first and last full-width form") << QStringLiteral("！～") << QStringLiteral("!~");
        QTest::newRow("punctuation") << QStringLiteral("－＿＠＃［］｛｝") << QStringLiteral("-_@#[]{}");
        QTest::newRow("ideographic space") << QStringLiteral("a　b") << QStringLiteral("a b");
        QTest::newRow("outside the range") << QString(QChar(0xFF00)) + QChar(0xFF5F) + QStringLiteral("。张")
                                           << QString(QChar(0xFF00)) + QChar(0xFF5F) + QStringLiteral("。张");
    }
    void halfWidth() {
        QFETCH(QString, typed);
        QFETCH(QString, half);
        QCOMPARE(text::toHalfWidth(typed), half);
    }

    // Text → the characters GBK cannot hold, each once in order of appearance.
    void unencodable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::newRow("Chinese and ASCII") << QStringLiteral("肝脏 3cm，★◎◆§") << QString();
        // The euro sign has a GBK encoding, so it is not reported.
        QTest::newRow("euro sign, GBK's single byte") << QStringLiteral("€") << QString();
        QTest::newRow("superscripts and micro") << QStringLiteral("肝脏²，3µm³，²") << QStringLiteral("²µ³");
        // An emoji is one character made of two UTF-16 units and is reported once, even when
        // repeated.
        QTest::newRow("emoji, a surrogate pair") << QStringLiteral("好😀好😀") << QStringLiteral("😀");
    }
    void unencodable() {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QCOMPARE(gbk::unencodable(text), characters);
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "test_gbk.moc"
