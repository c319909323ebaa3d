#include "report/logo.h"
#include "report/logo_offsets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::report;

class TestLogo : public QObject {
    Q_OBJECT
private slots:
    void storedFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("1.5") << QStringLiteral("1.5") << 150;
        QTest::newRow("blanks removed") << QStringLiteral(" 1 .5 ") << 150;
        QTest::newRow("negative") << QStringLiteral("-2.25") << -225;
        QTest::newRow("truncated toward zero") << QStringLiteral("0.019") << 1;
        QTest::newRow("negative truncated toward zero") << QStringLiteral("-0.019") << -1;
        QTest::newRow("decimal not exact in binary") << QStringLiteral("0.29") << 29;
        QTest::newRow("another one") << QStringLiteral("1.15") << 115;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("too large to keep") << QStringLiteral("1e30") << 0;
    }
    void storedFromText() {
        QFETCH(QString, text);
        QFETCH(int, hundredths);
        QCOMPARE(hundredthsFromText(text), hundredths);
    }

    void textsAndSteps() {
        QCOMPARE(millimetreText(150), QStringLiteral("1.5"));
        QCOMPARE(millimetreText(-20), QStringLiteral("-0.2"));
        QCOMPARE(millimetreText(0), QStringLiteral("0"));
        QCOMPARE(millimetreText(1000), QStringLiteral("10"));
        QString text = QStringLiteral("0");
        for (int i = 0; i < 3; ++i)
            text = steppedText(text, 0.1);
        QCOMPARE(text, QStringLiteral("0.3"));
        QCOMPARE(hundredthsFromText(text), 30);
        QCOMPARE(steppedText(QStringLiteral("0.1"), -0.1), QStringLiteral("0"));
        QCOMPARE(steppedText(QStringLiteral("1.5"), -1), QStringLiteral("0.5"));
        QCOMPARE(steppedText(QStringLiteral("x"), 1), QStringLiteral("1"));
    }

    // The chosen file's bytes are copied as they are; an unreadable choice keeps the old file.
    void adoptCustomFile() {
        QTemporaryDir dir;
        LogoPicture logo(dir.filePath(QStringLiteral("标志图片.bmp")));
        QVERIFY(!logo.hasCustomFile());
        const QString chosen = dir.filePath(QStringLiteral("mine.gif"));
        const QByteArray gif = QByteArray::fromHex(
            "47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif);
        file.close();
        QVERIFY(logo.adoptCustomFile(chosen));
        QVERIFY(logo.hasCustomFile());
        QFile copied(logo.customFile());
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), gif);
        copied.close();
        logo.loadCustom();
        QCOMPARE(logo.picture().size(), QSize(1, 1));
        QVERIFY(!logo.adoptCustomFile(dir.filePath(QStringLiteral("gone.bmp"))));
        logo.loadCustom();
        QVERIFY(!logo.picture().isNull());
        logo.release();
        QVERIFY(logo.picture().isNull());
        logo.loadBuiltIn();
        QCOMPARE(logo.picture().size(), QSize(106, 106));
    }
};

QTEST_MAIN(TestLogo)
#include "test_logo.moc"
