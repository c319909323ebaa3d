/*
 * Checks how the logo helpers store millimetre text and manage a logo picture. Millimetre text
 * becomes whole hundredths, and hundredths become text again. LogoPicture copies a chosen picture
 * into its own logo file, then loads that file or the built-in logo, and can release it. Each file
 * test works in a new QTemporaryDir, so no custom file exists at the start. Each test calls
 * loadCustom after adoptCustomFile to see the result in picture().
 */
#include "report/logo.h"
#include "report/logo_offsets.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
        // 0.019 is 1.9 hundredths, and the expected 1 shows that the fraction is cut off, not
        // rounded up to 2.
        QTest::newRow("truncated toward zero") << QStringLiteral("0.019") << 1;
        // The same holds below zero: -1.9 hundredths gives -1, not -2.
        QTest::newRow("negative truncated toward zero") << QStringLiteral("-0.019") << -1;
        // In doubles, 0.29 times 100 lands just below 29, so this row fails if that error is
        // truncated down to 28.
        QTest::newRow("decimal not exact in binary") << QStringLiteral("0.29") << 29;
        // 1.15 times 100 also falls just short in doubles (114.99…), so the expected value is 115.
        QTest::newRow("another one") << QStringLiteral("1.15") << 115;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        // 1e30 hundredths cannot fit in an int, and such text gives 0, the same as unreadable
        // text.
        QTest::newRow("too large to keep") << QStringLiteral("1e30") << 0;
    }
    void storedFromText() {
        QFETCH(QString, text);
        QFETCH(int, hundredths);
        QCOMPARE(hundredthsFromText(text), hundredths);
    }

    void textsAndSteps() {
        // Hundredths turn back into the shortest text, with no trailing zeros: 150 gives 1.5 and
        // 1000 gives 10.
        QCOMPARE(millimetreText(150), QStringLiteral("1.5"));
        QCOMPARE(millimetreText(-20), QStringLiteral("-0.2"));
        QCOMPARE(millimetreText(0), QStringLiteral("0"));
        QCOMPARE(millimetreText(1000), QStringLiteral("10"));
        QString text = QStringLiteral("0");
        // Adding 0.1 three times in doubles gives 0.30000000000000004, so expecting "0.3" and 30
        // hundredths shows that each step is kept as tidy text.
        for (int i = 0; i < 3; ++i)
            text = steppedText(text, 0.1);
        QCOMPARE(text, QStringLiteral("0.3"));
        QCOMPARE(hundredthsFromText(text), 30);
        QCOMPARE(steppedText(QStringLiteral("0.1"), -0.1), QStringLiteral("0"));
        QCOMPARE(steppedText(QStringLiteral("1.5"), -1), QStringLiteral("0.5"));
        // Text that is not a number steps as if from 0.
        QCOMPARE(steppedText(QStringLiteral("x"), 1), QStringLiteral("1"));
    }

    // The chosen file's bytes are copied as they are; an unreadable choice keeps the old file.
    void adoptCustomFile() {
        QTemporaryDir dir;
        // The logo file name is not yet on disk in the new folder, so the first check expects no
        // custom file.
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
        // A missing source makes adoption fail, and the non-null picture after loadCustom shows
        // that the earlier copy was kept.
        QVERIFY(!logo.adoptCustomFile(dir.filePath(QStringLiteral("gone.bmp"))));
        logo.loadCustom();
        QVERIFY(!logo.picture().isNull());
        // release empties picture(); loadBuiltIn then gives the 106 by 106 built-in logo.
        logo.release();
        QVERIFY(logo.picture().isNull());
        logo.loadBuiltIn();
        QCOMPARE(logo.picture().size(), QSize(106, 106));
    }

    // The own logo file is replaced, never written through a link in its place; only a
    // regular file is read for a logo, so a pipe or a device cannot hold the window.
    void ownLogoFileIsReplacedAndReadOnlyAsARegularFile() {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("别人的文件.txt"));
        QFile keep(victim);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
        keep.close();
        LogoPicture logo(dir.filePath(QStringLiteral("标志图片.bmp")));
        // A symlink to another file sits where the logo file goes. That file must keep its bytes,
        // and the logo path must end up a plain file, so adoption replaces the entry rather than
        // writing through it.
        QVERIFY(QFile::link(victim, logo.customFile()));
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString chosen = dir.filePath(QStringLiteral("mine.bmp"));
        QVERIFY(picture.save(chosen, "BMP"));
        QVERIFY(logo.adoptCustomFile(chosen));
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("keep me"));
        QVERIFY(!QFileInfo(logo.customFile()).isSymLink());
        logo.loadCustom();
        QCOMPARE(logo.picture().size(), QSize(2, 2));

        const QString fifo = dir.filePath(QStringLiteral("管道.bmp"));
        // mkfifo makes a named pipe, and opening it for reading blocks until a writer appears, so
        // both adoption and logoFromFile must refuse it.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(!logo.adoptCustomFile(fifo));
        QVERIFY(logoFromFile(fifo).isNull());
        // /dev/zero never reaches an end; it too must give a null image.
        QVERIFY(logoFromFile(QStringLiteral("/dev/zero")).isNull());
        logo.loadCustom();
        QCOMPARE(logo.picture().size(), QSize(2, 2));  // the earlier choice stays
    }
};

QTEST_MAIN(TestLogo)
#include "test_logo.moc"
