/*
 * Checks the report renderer and its export helpers: renderImage pixels, renderPdf text and word
 * positions, logo decoding and the naming of export files. The helpers write each PDF to page.pdf
 * in a temporary folder and run pdftotext on it. Plain UTF-8 output serves order checks, and the
 * -bbox output is parsed by pdfWords into word boxes per page. near matches a colour loosely, so
 * JPEG and anti-aliasing shifts still count. The export tests check numbering, name cleaning and
 * links against a temporary folder.
 */
#include "recording_surface.h"
#include "report/export_file.h"
#include "report/logo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::report;

namespace {

// What pdftotext reads from the PDF, written as page.pdf in dir, with these options.
QString pdftotext(const QByteArray& pdf, const QTemporaryDir& dir, const QStringList& options) {
    // Each call overwrites page.pdf; pdfTextsInReadingOrder then runs pdfinfo on the file left
    // behind.
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QByteArray& pdf, const QTemporaryDir& dir) {
    return pdftotext(pdf, dir, {QStringLiteral("-enc"), QStringLiteral("UTF-8")});
}

// True when the texts appear in this order in the extracted text.
bool inOrder(const QString& extracted, const QStringList& texts) {
    // Each search starts after the end of the previous match. For [A, B] in "B A B", A is found at
    // 2, and then B only at 4, not at 0.
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = extracted.indexOf(text, from);
        if (at < 0) {
            qWarning() << "not found after" << from << ":" << text;
            return false;
        }
        from = at + text.size();
    }
    return true;
}

// A word of the PDF as a reader finds it, in points from the page's top-left corner.
struct Word {
    QString text;
    QRectF box;
};

// The words of each page, by pdftotext's word boxes.
QList<QList<Word>> pdfWords(const QByteArray& pdf, const QTemporaryDir& dir, QSizeF* pageSize) {
    const QString html = pdftotext(pdf, dir, {QStringLiteral("-bbox")});
    QList<QList<Word>> pages;
    // One pattern matches both tags: a page tag fills groups 1-2 and a word tag fills groups 3-7,
    // and an empty group 1 marks a word. Being static, it is built once.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" )re"
                       R"re(xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            pages.append(QList<Word>{});
            *pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        // Each word joins the most recent page.
        pages.last().append({m.captured(7), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

QByteArray imageBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt writes no GIF: a one-pixel GIF by hand.
const QByteArray kTinyGif =
    QByteArray::fromHex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");

bool near(QRgb a, QColor b) {
    // Each channel may differ by up to 39.
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

}  // namespace

class TestRender : public QObject {
    Q_OBJECT
private slots:
    void exportedImageHasPictureAndLogoInTheirBoxes() {
        const QImage image = renderImage(sampleReport());
        // The tested pixels are taken relative to the point (48, 109).
        QCOMPARE(image.size(), QSize(570, 770));
        // The middle and two far corners of that area are red, while column 47, just left of it,
        // is white.
        QVERIFY(near(image.pixel(48 + 236, 109 + 92), Qt::red));
        QVERIFY(near(image.pixel(48 + 1, 109 + 1), Qt::red));
        QVERIFY(near(image.pixel(48 + 470, 109 + 182), Qt::red));
        QVERIFY(near(image.pixel(47, 200), Qt::white));
        // (69, 50) is expected blue and (560, 20), near the right edge, white.
        QVERIFY(near(image.pixel(48 + 21, 29 + 21), Qt::blue));
        QVERIFY(near(image.pixel(560, 20), Qt::white));
        // Text is drawn: the title row is not blank.
        bool dark = false;
        // Any pixel darker than gray 100 in this band counts as text.
        for (int x = 150; x < 420 && !dark; ++x)
            for (int y = 40; y < 65 && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 100;
        QVERIFY(dark);
    }

    // The texts of the page can be read back from the PDF, in reading order, on both papers.
    void pdfTextsInReadingOrder_data() {
        QTest::addColumn<bool>("a4");
        QTest::newRow("16K") << false;
        QTest::newRow("A4") << true;
    }
    void pdfTextsInReadingOrder() {
        QFETCH(bool, a4);
        QTemporaryDir dir;
        ReportData data = sampleReport();
        data.paper = a4 ? Paper::A4 : Paper::K16;
        data.findings =
            QStringLiteral("肝脏大小形态正常，包膜光滑，实质回声均匀，肝内管道结构清晰，门静脉主干内径正常。"
                           "胆囊大小正常，壁光滑，囊内未见异常回声。");
        const QByteArray pdf = renderPdf(data);
        QVERIFY(pdf.startsWith("%PDF"));
        const QString text = pdfText(pdf, dir);
        QVERIFY2(inOrder(text,
                         {QStringLiteral("XX医院超声影像报告单"),
                          QStringLiteral("姓名"),
                          QStringLiteral("张三"),
                          QStringLiteral("性别"),
                          QStringLiteral("男"),
                          QStringLiteral("年龄"),
                          QStringLiteral("45岁"),
                          QStringLiteral("地址"),
                          QStringLiteral("城南路8号"),
                          QStringLiteral("科室"),
                          QStringLiteral("内科"),
                          QStringLiteral("超声所见："),
                          QStringLiteral("肝脏大小形态正常，包膜光滑，实质回声均匀，肝内管道结构清晰，门静脉主干内径"),
                          QStringLiteral("正常。胆囊大小正常"),
                          QStringLiteral("超声提示："),
                          QStringLiteral("肝脏未见明显异常"),
                          QStringLiteral("备注："),
                          QStringLiteral("建议随访"),
                          QStringLiteral("检查日期"),
                          QStringLiteral("2024年3月5日"),
                          QStringLiteral("送检医师"),
                          QStringLiteral("李医生"),
                          QStringLiteral("检查医师"),
                          QStringLiteral("王医生")}),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("(仅供疾病诊断参考，不作证明用）")));
        // Page sizes are in points as pdfinfo prints them; A4 is 595 x 842.
        const QString pageSize = a4 ? QStringLiteral("595 x 842") : QStringLiteral("558 x 768");
        QProcess info;
        // Reads the page.pdf that pdfText left in dir.
        info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("page.pdf"))});
        info.waitForFinished(30000);
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(pageSize));
    }

    // Labels print bold whether or not a value follows them: the same glyphs as a regular
    // heading, clearly darker.
    void labelsBoldWithOrWithoutValue() {
        const auto darkness = [](const QImage& image, const QRect& box) {
            qint64 sum = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    sum += 255 - qGray(image.pixel(x, y));
            return sum;
        };
        ReportData data = sampleReport();
        data.addressCaption = QStringLiteral("备注");
        // The caption and heading boxes are the same size, so their darkness sums compare
        // directly.
        const QRect caption(302, 86, 32, 18);
        const QRect heading(46, 613, 32, 18);
        const QImage withValue = renderImage(data);
        data.address.clear();
        data.department.clear();
        const QImage withoutValue = renderImage(data);
        // Pixel-equal crops show that clearing the values leaves the labels drawn exactly the
        // same.
        QCOMPARE(withoutValue.copy(caption), withValue.copy(caption));
        QCOMPARE(withoutValue.copy(QRect(415, 86, 32, 18)), withValue.copy(QRect(415, 86, 32, 18)));
        // A ratio above 1.3 means the label box is at least 30% darker than the regular heading.
        const double ratio = static_cast<double>(darkness(withValue, caption)) / darkness(withValue, heading);
        QVERIFY2(ratio > 1.3, qPrintable(QString::number(ratio)));
    }

    // A reader finds no word over another or off the page, each label a word of its own, and
    // the texts placed at their exact distance from the paper's edge.
    void pdfWordBoxes_data() {
        QTest::addColumn<bool>("a4");
        QTest::addColumn<bool>("crowded");
        QTest::addColumn<int>("pages");
        QTest::newRow("16K") << false << false << 1;
        QTest::newRow("A4") << true << false << 1;
        QTest::newRow("16K crowded") << false << true << 2;
        QTest::newRow("A4 crowded") << true << true << 2;
    }
    void pdfWordBoxes() {
        QFETCH(bool, a4);
        QFETCH(bool, crowded);
        QFETCH(int, pages);
        QTemporaryDir dir;
        ReportData data = sampleReport();
        data.paper = a4 ? Paper::A4 : Paper::K16;
        // A fixed date keeps the date text the same on every run.
        data.examDate = QDate(2026, 12, 14);
        // The long texts push the report onto a second page, as the pages column expects.
        if (crowded) {
            data.title = QStringLiteral("某某市第一人民医院超声医学科彩色多普勒超声影像诊断报告单");
            data.name = QStringLiteral("欧阳司马长孙上官诸葛");
            data.addressCaption = QStringLiteral("门诊号");
            data.address = QStringLiteral("城南区人民路东段一二三号");
            data.department = QStringLiteral("心血管内科一病区");
            data.requestingDoctor = QStringLiteral("欧阳司马长孙上官");
            data.examiningDoctor = QStringLiteral("诸葛慕容令狐皇甫");
            for (int i = 1; i <= 60; ++i)
                data.findings += QStringLiteral("第%1句肝脏大小形态正常，包膜光滑，实质回声均匀。").arg(i);
            for (int i = 1; i <= 30; ++i)
                data.impression += QStringLiteral("第%1句脂肪肝。").arg(i);
            for (int i = 1; i <= 30; ++i)
                data.remarks += QStringLiteral("第%1句建议随访。").arg(i);
        }
        QSizeF pageSize;
        const QList<QList<Word>> words = pdfWords(renderPdf(data), dir, &pageSize);
        QCOMPARE(words.size(), pages);
        const QRectF page(QPointF(0, 0), pageSize);
        for (const QList<Word>& onPage : words) {
            for (qsizetype i = 0; i < onPage.size(); ++i) {
                const Word& word = onPage.at(i);
                QVERIFY2(page.contains(word.box), qPrintable(word.text));
                // Each pair is checked once, j after i, so n words make n(n-1)/2 overlap checks.
                for (qsizetype j = i + 1; j < onPage.size(); ++j)
                    QVERIFY2(!word.box.intersects(onPage.at(j).box),
                             qPrintable(word.text + QStringLiteral(" / ") + onPage.at(j).text));
            }
        }
        QStringList firstPage;
        for (const Word& word : words.first())
            firstPage << word.text;
        for (const char* label : {"姓名", "性别", "年龄", "科室", "检查日期", "送检医师", "检查医师"})
            QVERIFY2(firstPage.contains(QString::fromUtf8(label)), label);
        // The margins are exact: 17 mm / 18 mm from the left edge, in points.
        const Word name = words.first().at(firstPage.indexOf(QStringLiteral("姓名")));
        // 17 mm is 17/25.4*72 ≈ 48.19 points and 18 mm ≈ 51.02 points, checked to within 0.01
        // point.
        QVERIFY(qAbs(name.box.left() - (a4 ? 18 : 17) / 25.4 * 72) < 0.01);
    }

    void logoFromContent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("picture");
        QImage square(30, 30, QImage::Format_RGB32);
        square.fill(Qt::green);
        QTest::newRow("bmp") << imageBytes(square, "BMP") << true;
        QTest::newRow("jpeg") << imageBytes(square, "JPEG") << true;
        QTest::newRow("gif") << kTinyGif << true;
        // Qt can read PNG, yet logoFromBytes must reject it.
        QTest::newRow("png is not offered") << imageBytes(square, "PNG") << false;
        QTest::newRow("text") << QByteArray("not a picture at all") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Only the first 20 bytes of a BMP are kept, so the data stops inside its header.
        QTest::newRow("cut-off bmp") << imageBytes(square, "BMP").left(20) << false;
    }
    void logoFromContent() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, picture);
        const QImage logo = logoFromBytes(bytes);
        QCOMPARE(!logo.isNull(), picture);
    }

    // The file name says nothing: 标志图片.bmp may hold a JPEG or a GIF.
    void logoFileHoldingAnotherFormat() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("标志图片.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTinyGif);
        file.close();
        // The format is taken from the content, so GIF bytes under a .bmp name still load.
        QCOMPARE(logoFromFile(path).size(), QSize(1, 1));
        QVERIFY(logoFromFile(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
    }

    void builtInLogoIsSquareAndDrawn() {
        const QImage logo = builtInLogo();
        QCOMPARE(logo.size(), QSize(106, 106));
        // A corner that differs from (10, 53) shows the logo is not one flat fill.
        QVERIFY(logo.pixel(0, 0) != logo.pixel(10, 53));
    }

    // Names count up from 1, a freed number is used again, and a name never leaves the folder.
    void exportNames() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        const auto write = [&folder](const QString& name) {
            // writeToFreeFile returns a path, and only its last part is compared.
            return QFileInfo(writeToFreeFile(folder, name, QStringLiteral(".jpg"), "x")).fileName();
        };
        QCOMPARE(write(QStringLiteral("张三")), QStringLiteral("张三1.jpg"));
        // Blanks are removed, so this name shares the stem and takes its next number.
        QCOMPARE(write(QStringLiteral("张 三")), QStringLiteral("张三2.jpg"));
        QCOMPARE(write(QStringLiteral("张三")), QStringLiteral("张三3.jpg"));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("张三2.jpg"))));
        // The freed number 2 is used before 4.
        QCOMPARE(write(QStringLiteral("张三")), QStringLiteral("张三2.jpg"));
        QCOMPARE(write(QStringLiteral("张三")), QStringLiteral("张三4.jpg"));
        // An empty or blank name leaves just the number.
        QCOMPARE(write(QString()), QStringLiteral("1.jpg"));
        QCOMPARE(write(QStringLiteral("  ")), QStringLiteral("2.jpg"));
        // Slashes, backslashes and colons become underscores, so the name stays one entry in the
        // folder, and ".." plus a number is an ordinary file name.
        QCOMPARE(write(QStringLiteral("../../etc/passwd")), QStringLiteral(".._.._etc_passwd1.jpg"));
        QCOMPARE(write(QStringLiteral("..")), QStringLiteral("..1.jpg"));
        QCOMPARE(write(QStringLiteral("a\\b:c")), QStringLiteral("a_b_c1.jpg"));
        // A dangling link is not a free name: writing would follow it out of the folder.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("李四1.jpg"))));
        QCOMPARE(write(QStringLiteral("李四")), QStringLiteral("李四2.jpg"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outside"))));
        // QDir::System is needed to list the dangling link.
        const QStringList everything = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
        // Eleven entries: four with the first stem, two bare numbers, three cleaned names and the
        // two entries of the linked stem.
        QCOMPARE(everything.size(), 11);
        // A very long name is cut so that the file can still be made.
        QVERIFY(write(QString(300, QChar(u'长'))).endsWith(QStringLiteral("长1.jpg")));
    }

    void exportWritesJpegAndPdf() {
        QTemporaryDir dir;
        const ReportData data = sampleReport();
        const QString jpeg = exportImage(dir.path(), data);
        // The export file is named from the report's name with the first free number.
        QCOMPARE(QFileInfo(jpeg).fileName(), QStringLiteral("张三1.jpg"));
        QImage read(jpeg);
        QCOMPARE(read.size(), QSize(570, 770));
        QVERIFY(near(read.pixel(284, 200), Qt::red));
        const QString pdf = exportPdf(dir.path(), data);
        QCOMPARE(QFileInfo(pdf).fileName(), QStringLiteral("张三1.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == "%PDF");
        // A folder that does not exist gives an empty path.
        QVERIFY(exportImage(dir.filePath(QStringLiteral("no such folder")), data).isEmpty());
    }
};

QTEST_MAIN(TestRender)
#include "test_render.moc"
