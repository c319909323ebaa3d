/*
 * Checks wrapText, which breaks text into lines no longer than a width in GBK bytes, joined by
 * CRLF. The table covers hard line ends, double-byte characters that never split, whole words
 * moving down, and opening and closing marks kept with their neighbour; further tests pin
 * single-byte and low-trail-byte GBK cases and a long findings text.
 */
#include "common/gbk.h"
#include "report/wrap.h"

#include <QTest>

using lumeso::report::wrapText;

class TestWrap : public QObject {
    Q_OBJECT
private slots:
    void wraps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lines");
        // Rows come from UTF-8 literals so the Chinese text reaches QString intact.
        const auto row = [](const char* name, const char* text, int width, const char* lines) {
            QTest::newRow(name) << QString::fromUtf8(text) << width << QString::fromUtf8(lines);
        };
        row("shorter than the width", "abc", 10, "abc");
        row("exactly the width", "一二三四五", 10, "一二三四五");
        row("within the width keeps its line ends", "ab\r\ncd", 10, "ab\r\ncd");
        row("empty", "", 4, "");
        row("chinese broken at the width", "一二三四五六", 10, "一二三四五\r\n六");
        // "a一二三四" is 9 bytes and "五" would make 11, so the line stops one byte short.
        row("double-byte character never straddles the width", "a一二三四五", 10, "a一二三四\r\n五");
        // "cdefgh" would cross width 5 after "ab ", so it starts a new line, where it fills the
        // line and is cut.
        row("word crossing the width moves down whole", "ab cdefgh", 5, "ab \r\ncdefg\r\nh");
        row("word after chinese moves down whole", "一二abcd", 6, "一二\r\nabcd");
        row("word starting the line is cut at the width", "abcdefghij", 4, "abcd\r\nefgh\r\nij");
        row("blank ends a word", "abc def", 5, "abc \r\ndef");
        row("opening mark goes to the next line", "一二（三", 6, "一二\r\n（三");
        // Six bytes hold three characters; each opening mark is pushed to begin the next line.
        row("each opening mark",
            "一二《三一二“三一二〈三一二‘三",
            6,
            "一二\r\n《三一\r\n二“三\r\n一二\r\n〈三一\r\n二‘三");
        row("closing mark takes the last character along", "一二三，四", 6, "一二\r\n三，四");
        row("closing mark after a single byte", "一二a。四", 5, "一二\r\na。四");
        row("each closing mark",
            "一二三》一二三）一二三”一二三〉",
            6,
            "一二\r\n三》一\r\n二三）\r\n一二\r\n三”一\r\n二三〉");
        row("remaining text keeps its hard line ends", "一二三四\r\nab\r\ncd", 8, "一二三四\r\nab\r\ncd");
        // Mends of the plain rule.
        row("line end on the last byte stays whole", "abc\r\ndef", 4, "abc\r\ndef");
        row("last word before a line end stays", "ab cd\r\nefgh", 6, "ab cd\r\nefgh");
        row("line end right after a full line adds no empty line", "abcd\r\nefgh", 4, "abcd\r\nefgh");
        row("closing mark after a line end stays at the line start", "一二\r\n，三四五", 6, "一二\r\n，三四\r\n五");
        row("lone opening mark before a long word keeps its line", "（abcdefgh", 6, "（\r\nabcdef\r\ngh");
        row("closing mark never empties a one-character line", "一，二三", 2, "一\r\n，\r\n二\r\n三");
        // A character wider than the width still gets a line of its own, and the expected text
        // ends with a line end.
        row("one-byte width still moves on", "一二", 1, "一\r\n二\r\n");
    }
    void wraps() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, lines);
        QCOMPARE(wrapText(text, width), lines);
    }

    // 丂 is 81 40 in GBK: its trail byte is below 127, yet the character moves whole.
    void closingMarkMovesWholeCharacterWithLowTrailByte() {
        QCOMPARE(lumeso::gbk::encode(QStringLiteral("丂")), QByteArray("\x81\x40"));
        // "一二丂" is 6 bytes, so the closing mark takes "丂" down whole.
        QCOMPARE(wrapText(QStringLiteral("一二丂，"), 6), QStringLiteral("一二\r\n丂，"));
    }

    // The euro sign is GBK's one single byte above 127 (0x80): it takes one byte of a line
    // and never pairs with the byte after it.
    void euroSignIsOneByte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lines");
        QTest::newRow("before chinese") << QStringLiteral("€一二") << 4 << QStringLiteral("€一\r\n二");
        // "ab€" fills width 3 exactly, so "c" starts the next line with its blank.
        QTest::newRow("last byte of a line") << QStringLiteral("ab€c def") << 3 << QStringLiteral("ab€\r\nc \r\ndef");
    }
    void euroSignIsOneByte() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, lines);
        QCOMPARE(lumeso::gbk::encode(QStringLiteral("€")), QByteArray("\x80"));
        QCOMPARE(lumeso::gbk::byteLength(text), lumeso::gbk::encode(text).size());
        QCOMPARE(wrapText(text, width), lines);
    }

    // No line is longer than the width and nothing is lost, on a real findings text.
    void reportWidthKeepsEveryCharacter() {
        const QString text = QStringLiteral(
            "肝脏大小形态正常，包膜光滑，实质回声均匀，肝内管道结构清晰，门静脉主干内径约1.1cm。"
            "胆囊大小约7.2cm×3.1cm，壁毛糙，囊内可见多个强回声（最大约1.0cm），后伴声影，可随体位移动。\r\n"
            "CDFI: no abnormal flow signal within the parenchyma of the liver and spleen.");
        const QString wrapped = wrapText(text, 74);
        // Both sides drop every CRLF, the text's own included, so this shows nothing was lost or
        // added.
        QCOMPARE(QString(wrapped).remove(QStringLiteral("\r\n")), QString(text).remove(QStringLiteral("\r\n")));
        for (const QString& line : wrapped.split(QStringLiteral("\r\n"))) {
            QVERIFY2(lumeso::gbk::byteLength(line) <= 74, qPrintable(line));
            QVERIFY2(!line.startsWith(u'，') && !line.startsWith(u'。'), qPrintable(line));
            QVERIFY2(!line.endsWith(u'（'), qPrintable(line));
        }
    }
};

QTEST_APPLESS_MAIN(TestWrap)
#include "test_wrap.moc"
