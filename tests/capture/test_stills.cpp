/*
 * Tests the still helpers: the dated BMP file name and its list text, the fixed note written
 * beside stills, saving into the still folder, and thumbnails. saveStill creates the folder and
 * the note on the first save, leaves an existing note as it is, and overwrites a still carrying
 * the same timestamp. When the folder cannot be made, it writes nothing and returns an error text
 * naming the folder.
 */
#include "capture_fixture.h"

#include "capture/capture_texts.h"
#include "capture/stills.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::capture;
using namespace capture_test;

class TestStills : public QObject {
    Q_OBJECT
private slots:
    void fileNamesAndListTexts_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        // Date and time fields are written unpadded, joined by dashes, with one space between date
        // and time.
        QTest::newRow("no leading zeros") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))
                                          << QStringLiteral("2024-3-5 9-7-2.bmp") << QStringLiteral(" 9-7-2");
        QTest::newRow("two digits") << QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59))
                                    << QStringLiteral("2024-12-25 23-59-59.bmp") << QStringLiteral(" 23-59-59");
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                                  << QStringLiteral("2025-1-1 0-0-0.bmp") << QStringLiteral(" 0-0-0");
    }
    void fileNamesAndListTexts() {
        QFETCH(QDateTime, when);
        QTEST(stillFileName(when), "name");
        // The list text is a leading space plus the time part of the name, taken from a full path
        // in a non-ASCII folder; the date and the extension are dropped.
        QTEST(stillItemText(QStringLiteral("/home/医生/桌面/超声检查图片/") + stillFileName(when)), "item");
    }

    void readmeIsTwoHundredGbkBytes() {
        const QByteArray bytes = readmeBytes();
        QCOMPARE(bytes.size(), 200);
        QVERIFY(bytes.startsWith("\xcb\xb5\xc3\xf7\xa3\xba\r\n\r\n          "));  // 说明：
        // The note ends without a final line break, yet holds four CR LF pairs.
        QVERIFY(!bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 4);
    }

    // The first still creates the folder and its note; later stills leave an edited note
    // alone; a still of the same second replaces the file.
    void savingStills() {
        QTemporaryDir desktop;
        // stillFolder joins the given desktop path with kStillFolderName.
        const QString folder = stillFolder(desktop.path());
        QCOMPARE(QFileInfo(folder).fileName(), texts::kStillFolderName);
        const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 2));
        SavedStill saved = saveStill(solid(QSize(360, 576), Qt::blue), folder, when);
        QCOMPARE(saved.error, QString());
        QCOMPARE(saved.path, QDir(folder).filePath(QStringLiteral("2024-3-5 9-7-2.bmp")));
        const QString note = QDir(folder).filePath(texts::kReadmeName);
        QCOMPARE(readBytes(note), readmeBytes());
        const QByteArray bmp = readBytes(saved.path);
        // Stills are written as 24-bit BMP, read here from the file header by the fixture.
        QCOMPARE(bmpBitsPerPixel(bmp), 24);
        QCOMPARE(QImage::fromData(bmp).size(), QSize(360, 576));

        QFile edited(note);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("mine");
        edited.close();
        // The same timestamp gives the same file name, so the 100 x 80 picture replaces the first
        // still.
        saved = saveStill(solid(QSize(100, 80), Qt::red), folder, when);
        QCOMPARE(readBytes(note), QByteArray("mine"));
        QCOMPARE(QImage(saved.path).size(), QSize(100, 80));
        // Only the still and the note are there.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // A folder that cannot be made gives a message and writes nothing.
    void folderThatCannotBeMade() {
        QTemporaryDir desktop;
        // A plain file stands where the still folder's parent should be, so the folder cannot be
        // created.
        const QString blocker = desktop.filePath(QStringLiteral("文件"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const SavedStill saved =
            saveStill(solid(QSize(10, 10), Qt::red), stillFolder(blocker), QDateTime::currentDateTime());
        QVERIFY(saved.path.isEmpty());
        QVERIFY(saved.error.contains(texts::kStillFolderName));
        // Nothing besides the blocking file appears on the desktop.
        QCOMPARE(QDir(desktop.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("文件")});
    }

    void thumbnailKeepsTheAspect() {
        const QImage thumb = thumbnail(solid(QSize(720, 576), Qt::black), 64);
        QCOMPARE(thumb.size(), QSize(64, 64));
        // 720 x 576 into 64 x 64 keeps the aspect: height 64 * 576 / 720 = 51.2, drawn 51 rows,
        // centred with (64 - 51) / 2 = 6 rows above.
        QCOMPARE(inkBounds(thumb), QRect(0, 6, 64, 51));
    }
};

QTEST_GUILESS_MAIN(TestStills)
#include "test_stills.moc"
