/*
 * Checks the report layout by drawing ReportData through draw() into a RecordingSurface and
 * comparing where each text, line and picture landed. draw() gets pageLayout() for the printed
 * page or imageLayout() for the exported image. The data tests pin exact coordinates for the
 * sample report on 16K and A4 paper. The later tests push long values through and check the rules
 * the layout keeps: smaller fonts and squeezing to fit a box, wrapping, a second page for findings
 * on paper only, and no text over another or off the page.
 */
#include "recording_surface.h"

#include <QHash>
#include <QTest>

#include <algorithm>

using namespace lumeso::report;

// Declaring the layout's types as metatypes lets them go into QTest data columns and through
// QFETCH.
Q_DECLARE_METATYPE(lumeso::report::Paper)
Q_DECLARE_METATYPE(lumeso::report::LogoKind)
Q_DECLARE_METATYPE(lumeso::report::Font)

namespace {

RecordingSurface drawPage(const ReportData& data) {
    // The surface gets the layout's own units per inch, so its text sizes are in the same units as
    // the layout's coordinates.
    RecordingSurface surface(pageLayout().unitsPerInch);
    draw(surface, pageLayout(), data);
    return surface;
}

RecordingSurface drawImage(const ReportData& data) {
    RecordingSurface surface(imageLayout().unitsPerInch);
    draw(surface, imageLayout(), data);
    return surface;
}

// data is taken by value, so the caller's report is left unchanged.
ReportData withPaper(ReportData data, Paper paper) {
    data.paper = paper;
    return data;
}

// The box a text takes in the recording surface's font model.
QRect textBox(RecordingSurface& surface, const Drawn& text) {
    // A Drawn text keeps only its top-left corner; the size comes back from the same font model
    // the layout measured with.
    return QRect(text.where.topLeft(), QSize(surface.textWidth(text.text, text.font), surface.textHeight(text.font)));
}

// Every value too long for its box, and texts too long for their place.
ReportData crowdedReport() {
    ReportData data = sampleReport();
    data.title = QStringLiteral("某某市第一人民医院超声医学科彩色多普勒超声影像诊断报告单");
    data.name = QStringLiteral("欧阳司马长孙上官诸葛慕容令狐皇甫");
    data.age = QStringLiteral("108岁");
    data.addressCaption = QStringLiteral("门诊号");
    data.address = QStringLiteral("MZ2026121400012345");
    data.department = QStringLiteral("心血管内科一病区");
    data.requestingDoctor = QStringLiteral("欧阳司马长孙上官");
    data.examiningDoctor = QStringLiteral("诸葛慕容令狐皇甫");
    data.examDate = QDate(2026, 12, 14);
    return data;
}

// Numbered sentences, so that a lost, doubled or reordered piece shows.
QString sentences(int count, const QString& words) {
    // Each piece is 第n句 followed by the words, counting from 1.
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("第%1句").arg(i) + words;
    return text;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // Every text of the page: drawn once, at its place, in its font, on both papers.
    void pageTexts_data() {
        // Each text must be drawn once, at one point, in one point size and weight.
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        // Adds a 16K row and an A4 row for one text; x is the same on both papers and only y can
        // differ.
        const auto row = [](const char* text, int x, int y16k, int yA4, double points, bool bold) {
            const QString t = QString::fromUtf8(text);
            QTest::addRow("16K %s", text) << Paper::K16 << t << QPoint(x, y16k) << points << bold;
            QTest::addRow("A4 %s", text) << Paper::A4 << t << QPoint(x, yA4) << points << bold;
        };
        // The title sits at y 180 on 16K and at 0 on A4. The patient line has the same height on
        // both papers. From the impression down, A4 places everything lower: by 500 for the
        // impression and remarks, and by 700 for the bottom line and the disclaimer.
        row("XX医院超声影像报告单", 4100, 180, 0, 24, true);
        row("姓名", 0, 1880, 1880, 16, true);
        row("性别", 4000, 1880, 1880, 16, true);
        row("年龄", 6500, 1880, 1880, 16, true);
        row("地址", 9000, 1880, 1880, 16, true);
        row("科室", 13000, 1880, 1880, 16, true);
        row("超声所见：", 0, 9150, 9150, 16, false);
        row("超声提示：", 0, 16900, 17400, 16, false);
        row("备注：", 0, 20410, 20910, 16, false);
        row("检查日期", 0, 23160, 23860, 16, false);
        row("送检医师", 5500, 23160, 23860, 16, false);
        row("检查医师", 11000, 23160, 23860, 16, false);
        // Values are looked up without the spaces that sampleReport puts in them.
        row("张三", 1250, 1880, 1880, 13, false);
        row("男", 5250, 1880, 1880, 13, false);
        row("45岁", 7750, 1880, 1880, 13, false);
        row("城南路8号", 10250, 1880, 1880, 13, false);
        row("内科", 14250, 1880, 1880, 13, false);
        row("肝脏大小形态正常，包膜光滑。", 0, 9750, 9750, 13, false);
        row("肝脏未见明显异常", 0, 17500, 18000, 13, false);
        row("2024年3月5日", 2300, 23160, 23860, 13, false);
        row("李医生", 7800, 23160, 23860, 13, false);
        // In this kind of report the examining doctor's value sits 10 units above the other values
        // on its line; recordReportMovesOnlyTheExaminingDoctor shows a record puts it level with
        // them.
        row("王医生", 13300, 23150, 23850, 13, false);
        row("(仅供疾病诊断参考，不作证明用）", 1500, 23980, 24680, 12, false);
        row("建议随访", 0, 21010, 21510, 10, false);
    }
    void pageTexts() {
        QFETCH(Paper, paper);
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QFETCH(double, points);
        QFETCH(bool, bold);
        // texts() matches whole strings, so a count of 1 also shows that the text was neither
        // split nor drawn twice.
        const QList<Drawn> found = drawPage(withPaper(sampleReport(), paper)).texts(text);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().where.topLeft(), at);
        QCOMPARE(found.first().font, (Font{points, bold}));
    }

    void imageTexts() {
        const RecordingSurface surface = drawImage(sampleReport());
        // The image has its own coordinates and smaller fonts, with the labels and block texts
        // starting at x 48.
        const QList<std::tuple<const char*, QPoint, Font>> expected = {
            {"XX医院超声影像报告单", {165, 40}, {19, true}},
            {"姓名", {48, 88}, {11, true}},
            {"性别", {162, 88}, {11, true}},
            {"年龄", {233, 88}, {11, true}},
            {"地址", {304, 88}, {11, true}},
            {"科室", {417, 88}, {11, true}},
            {"超声所见：", {48, 295}, {11, false}},
            {"超声提示：", {48, 515}, {11, false}},
            {"备注：", {48, 615}, {11, false}},
            {"检查日期", {48, 695}, {11, false}},
            {"送检医师", {204, 695}, {11, false}},
            {"检查医师", {361, 695}, {11, false}},
            {"张三", {83, 89}, {10, false}},
            {"男", {198, 89}, {10, false}},
            {"45岁", {269, 89}, {10, false}},
            {"城南路8号", {340, 89}, {10, false}},
            {"内科", {454, 89}, {10, false}},
            {"肝脏大小形态正常，包膜光滑。", {48, 313}, {10, false}},
            {"肝脏未见明显异常", {48, 533}, {10, false}},
            {"2024年3月5日", {114, 696}, {10, false}},
            {"李医生", {271, 696}, {10, false}},
            {"王医生", {427, 696}, {10, false}},
            {"(仅供疾病诊断参考，不作证明用）", {91, 718}, {9, false}},
            {"建议随访", {48, 633}, {8, false}},
        };
        for (const auto& [text, at, font] : expected) {
            const QList<Drawn> found = surface.texts(QString::fromUtf8(text));
            // QVERIFY2 names the text whose count is wrong.
            QVERIFY2(found.size() == 1, text);
            QCOMPARE(found.first().where.topLeft(), at);
            QCOMPARE(found.first().font, font);
        }
    }

    // The address caption's width moves the address, the department and their underlines;
    // a caption of another width leaves them out.
    void addressCaptionWidth_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("addressX");
        QTest::addColumn<int>("departmentX");
        QTest::addColumn<int>("labelX");
        QTest::addColumn<QList<QRect>>("underlines");
        const auto at2430 = [](int x1, int x2) { return QRect(QPoint(x1, 2430), QPoint(x2, 2430)); };
        QTest::newRow("地址") << QStringLiteral("地址") << 10250 << 14250 << 13000
                              << QList<QRect>{at2430(10100, 12900), at2430(14100, 16630)};
        QTest::newRow("床号") << QStringLiteral("床号") << 10250 << 14250 << 13000
                              << QList<QRect>{at2430(10100, 12900), at2430(14100, 16630)};
        // A three-character caption moves the address, the department and both underlines right by
        // 564, while the department underline still ends at 16630.
        QTest::newRow("住院号") << QStringLiteral("住院号") << 10814 << 14814 << 13564
                                << QList<QRect>{at2430(10664, 13464), at2430(14664, 16630)};
        QTest::newRow("门诊号") << QStringLiteral("门诊号") << 10814 << 14814 << 13564
                                << QList<QRect>{at2430(10664, 13464), at2430(14664, 16630)};
        // -1 marks a text that is not drawn: with an empty or a four-character caption the
        // address, the department label and value and their two underlines are all left out.
        QTest::newRow("empty") << QString() << -1 << -1 << -1 << QList<QRect>{};
        QTest::newRow("four characters") << QStringLiteral("家庭住址") << -1 << -1 << -1 << QList<QRect>{};
    }
    void addressCaptionWidth() {
        QFETCH(QString, caption);
        QFETCH(int, addressX);
        QFETCH(int, departmentX);
        QFETCH(int, labelX);
        QFETCH(QList<QRect>, underlines);
        ReportData data = sampleReport();
        data.addressCaption = caption;
        const RecordingSurface surface = drawPage(data);
        const auto xOf = [&surface](const char* text) {
            const QList<Drawn> found = surface.texts(QString::fromUtf8(text));
            return found.isEmpty() ? -1 : found.first().where.x();
        };
        QCOMPARE(xOf("城南路8号"), addressX);
        QCOMPARE(xOf("内科"), departmentX);
        QCOMPARE(xOf("科室"), labelX);
        // Six underlines are drawn whatever the caption: three on the patient line under the name,
        // sex and age, and three on the bottom line under the date and the two doctors.
        const QList<QRect> fixed = {QRect(QPoint(1050, 2430), QPoint(3900, 2430)),
                                    QRect(QPoint(5050, 2430), QPoint(6400, 2430)),
                                    QRect(QPoint(7550, 2430), QPoint(8900, 2430)),
                                    QRect(QPoint(2100, 23710), QPoint(5400, 23710)),
                                    QRect(QPoint(7600, 23710), QPoint(10900, 23710)),
                                    QRect(QPoint(13100, 23710), QPoint(16600, 23710))};
        QList<QRect> lines = surface.lines();
        // Drawing order is not part of the rule, so both lists are sorted by y, then x, before
        // they are compared.
        std::sort(lines.begin(), lines.end(), [](QRect a, QRect b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        QList<QRect> expected = fixed + underlines;
        std::sort(expected.begin(), expected.end(), [](QRect a, QRect b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        QCOMPARE(lines, expected);
    }

    void lineWidthsAndA4Underlines() {
        const RecordingSurface page = drawPage(withPaper(sampleReport(), Paper::A4));
        // Every line on the page has pen width 20, and every line in the image has width 1.
        for (const Drawn& d : page.drawn)
            if (d.kind == Drawn::Line)
                QCOMPARE(d.penWidth, 20);
        // The last bottom underline on A4 lies 700 below its 16K place at 23710.
        QVERIFY(page.lines().contains(QRect(QPoint(13100, 24410), QPoint(16600, 24410))));
        const RecordingSurface image = drawImage(sampleReport());
        // The image draws the same eight underlines as the page: five on the patient line and
        // three on the bottom line.
        QCOMPARE(image.lines().size(), 8);
        for (const Drawn& d : image.drawn)
            if (d.kind == Drawn::Line)
                QCOMPARE(d.penWidth, 1);
        QVERIFY(image.lines().contains(QRect(QPoint(335, 104), QPoint(414, 104))));
        QVERIFY(image.lines().contains(QRect(QPoint(420, 711), QPoint(520, 711))));
    }

    void imageThreeCharacterCaption() {
        ReportData data = sampleReport();
        data.addressCaption = QStringLiteral("门诊号");
        const RecordingSurface image = drawImage(data);
        // In the image a three-character caption moves the address and department values right by
        // 16, and the old address underline is gone.
        QCOMPARE(image.texts(QStringLiteral("城南路8号")).first().where.topLeft(), QPoint(356, 89));
        QCOMPARE(image.texts(QStringLiteral("内科")).first().where.topLeft(), QPoint(470, 89));
        QCOMPARE(image.texts(QStringLiteral("科室")).first().where.topLeft(), QPoint(431, 88));
        QVERIFY(image.lines().contains(QRect(QPoint(351, 104), QPoint(431, 104))));
        QVERIFY(image.lines().contains(QRect(QPoint(465, 104), QPoint(520, 104))));
        QVERIFY(!image.lines().contains(QRect(QPoint(335, 104), QPoint(414, 104))));
    }

    // Up to 26 bytes the large font, from 27 the small one, centred by the same rule.
    void title_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QPoint>("pageAt");
        QTest::addColumn<Font>("pageFont");
        QTest::addColumn<QPoint>("imageAt");
        QTest::addColumn<Font>("imageFont");
        // Both rows repeat one character: 13 of them make 26 GBK bytes and keep the large font,
        // while 14 make 28 and drop to the small one, both on the page and in the image.
        QTest::newRow("13 characters") << 13 << QPoint(2825, 180) << Font{24, true} << QPoint(129, 40)
                                       << Font{19, true};
        QTest::newRow("14 characters") << 14 << QPoint(3730, 180) << Font{19, true} << QPoint(152, 40)
                                       << Font{16, true};
    }
    void title() {
        QFETCH(int, characters);
        QFETCH(QPoint, pageAt);
        QFETCH(Font, pageFont);
        QFETCH(QPoint, imageAt);
        QFETCH(Font, imageFont);
        ReportData data = sampleReport();
        data.title = QString(characters, QChar(u'报'));
        const Drawn page = drawPage(data).texts(data.title).first();
        QCOMPARE(page.where.topLeft(), pageAt);
        QCOMPARE(page.font, pageFont);
        // On A4 the title's y is 0 whatever its length.
        QCOMPARE(drawPage(withPaper(data, Paper::A4)).texts(data.title).first().where.y(), 0);
        const Drawn image = drawImage(data).texts(data.title).first();
        QCOMPARE(image.where.topLeft(), imageAt);
        QCOMPARE(image.font, imageFont);
    }

    void recordReportMovesOnlyTheExaminingDoctor() {
        ReportData data = sampleReport();
        data.kind = ReportKind::Record;
        const RecordingSurface k16 = drawPage(data);
        // In a record the examining doctor's value is at 23160, level with the other bottom
        // values, where a report puts it at 23150; the same number of items is drawn either way.
        QCOMPARE(k16.texts(QStringLiteral("王医生")).first().where.topLeft(), QPoint(13300, 23160));
        QCOMPARE(drawPage(withPaper(data, Paper::A4)).texts(QStringLiteral("王医生")).first().where.topLeft(),
                 QPoint(13300, 23860));
        QCOMPARE(k16.drawn.size(), drawPage(sampleReport()).drawn.size());
    }

    // The diagnosis picture fills its box; the logo is drawn last, over everything.
    void pictureAndLogo_data() {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<LogoKind>("kind");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QRect>("pageLogo");
        QTest::addColumn<QRect>("imageLogo");
        // The offsets are horizontal, vertical, width increase and height increase; the built-in
        // logo keeps its 1500 by 1500 box even with offsets set on 16K.
        QTest::newRow("built-in 16K") << Paper::K16 << LogoKind::BuiltIn << QList<int>{150, 90, 300, 300}
                                      << QRect(0, -200, 1500, 1500) << QRect(48, 29, 43, 43);
        QTest::newRow("built-in A4") << Paper::A4 << LogoKind::BuiltIn << QList<int>{0, 0, 0, 0}
                                     << QRect(0, -300, 1500, 1500) << QRect(48, 29, 43, 43);
        // Each custom box is the built-in box of the same paper, moved and grown by the offsets.
        // On 16K, (0, -200, 1500, 1500) with 150, -50, 200 and 100 gives (150, -250, 1700, 1600).
        // On A4, (0, -300, 1500, 1500) with 1500, 1500, 1500 and -750 gives (1500, 1200, 3000,
        // 750).
        QTest::newRow("custom 16K") << Paper::K16 << LogoKind::Custom << QList<int>{150, -50, 200, 100}
                                    << QRect(150, -250, 1700, 1600) << QRect(52, 28, 49, 46);
        QTest::newRow("custom A4") << Paper::A4 << LogoKind::Custom << QList<int>{1500, 1500, 1500, -750}
                                   << QRect(1500, 1200, 3000, 750) << QRect(91, 72, 86, 21);
        // A width increase of -1500 leaves a box with no width, and no logo is drawn; an empty
        // QRect in the data means no logo.
        QTest::newRow("custom shrunk to nothing")
            << Paper::K16 << LogoKind::Custom << QList<int>{0, 0, -1500, 0} << QRect() << QRect();
        QTest::newRow("none") << Paper::K16 << LogoKind::None << QList<int>{0, 0, 0, 0} << QRect() << QRect();
    }
    void pictureAndLogo() {
        QFETCH(Paper, paper);
        QFETCH(LogoKind, kind);
        QFETCH(QList<int>, offsets);
        QFETCH(QRect, pageLogo);
        QFETCH(QRect, imageLogo);
        ReportData data = withPaper(sampleReport(), paper);
        data.logo.kind = kind;
        data.logo.horizontal = offsets.at(0);
        data.logo.vertical = offsets.at(1);
        data.logo.widthIncrease = offsets.at(2);
        data.logo.heightIncrease = offsets.at(3);
        const auto expectPictures = [](const RecordingSurface& surface, const QRect& box, const QRect& logo) {
            QList<QRect> expected{box};
            // The picture box comes first in every row, and the logo follows it only when its
            // expected box is not null.
            if (!logo.isNull())
                expected.append(logo);
            QCOMPARE(surface.pictures(), expected);
            // The first picture's index must equal the number of drawn items minus the pictures
            // expected, so the pictures are the last things drawn, with the logo after the
            // picture.
            const qsizetype firstPicture = std::find_if(surface.drawn.begin(),
                                                        surface.drawn.end(),
                                                        [](const Drawn& d) { return d.kind == Drawn::Picture; })
                                           - surface.drawn.begin();
            QCOMPARE(firstPicture, surface.drawn.size() - expected.size());
        };
        // The picture box is the same in every row on the page and in the image, whatever the
        // paper and the logo.
        expectPictures(drawPage(data), QRect(30, 2590, 16614, 6476), pageLogo);
        expectPictures(drawImage(data), QRect(48, 109, 472, 184), imageLogo);
    }

    // Wrapped lines go down one text height plus two units; an empty text draws no line.
    void wrappedTexts() {
        ReportData data = sampleReport();
        // The findings are 40 characters and then a line break, the impression is empty, and the
        // remarks are 50 characters.
        data.findings = QString(40, QChar(u'肝')) + QStringLiteral("\r\n胆");
        data.impression.clear();
        data.remarks = QString(50, QChar(u'注'));
        RecordingSurface surface = drawPage(data);
        const int step = surface.textHeight(Font{13, false}) + 2;
        // Findings wrap at 37 characters, which is 74 GBK bytes; the CRLF starts a new line for 胆
        // even though the line before it is short.
        QCOMPARE(surface.texts(QString(37, QChar(u'肝'))).first().where.topLeft(), QPoint(0, 9750));
        QCOMPARE(surface.texts(QString(3, QChar(u'肝'))).first().where.topLeft(), QPoint(0, 9750 + step));
        QCOMPARE(surface.texts(QStringLiteral("胆")).first().where.topLeft(), QPoint(0, 9750 + 2 * step));
        // The remarks, in their smaller font, wrap at 48 characters, which is 96 bytes.
        QCOMPARE(surface.texts(QString(48, QChar(u'注'))).first().where.topLeft(), QPoint(0, 21010));
        const int remarksStep = surface.textHeight(Font{10, false}) + 2;
        QCOMPARE(surface.texts(QString(2, QChar(u'注'))).first().where.topLeft(), QPoint(0, 21010 + remarksStep));
        QCOMPARE(surface.texts(QStringLiteral("超声提示：")).size(), 1);
        // With an empty impression its label is still drawn once, but nothing is drawn where its
        // first line would start.
        for (const Drawn& d : surface.drawn)
            QVERIFY(!(d.kind == Drawn::Text && d.where.topLeft() == QPoint(0, 17500)));
        const RecordingSurface image = drawImage(data);
        // In the image the findings wrap at 36 characters and the remarks at 43.
        QCOMPARE(image.texts(QString(36, QChar(u'肝'))).first().where.topLeft(), QPoint(48, 313));
        QCOMPARE(image.texts(QString(43, QChar(u'注'))).first().where.topLeft(), QPoint(48, 633));
    }

    // No text lies over another or off the page, whatever the values: on both papers, in
    // both kinds of report and in the exported image.
    void neverTextOverText_data() {
        // On paper, the rows with more than 100 findings sentences must run onto more pages; the
        // image row must not.
        QTest::addColumn<bool>("image");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("findingsSentences");
        QTest::newRow("page 16K, one page") << false << Paper::K16 << 20;
        QTest::newRow("page A4, one page") << false << Paper::A4 << 20;
        QTest::newRow("page 16K, many pages") << false << Paper::K16 << 400;
        QTest::newRow("page A4, two pages") << false << Paper::A4 << 120;
        QTest::newRow("image") << true << Paper::K16 << 120;
    }
    void neverTextOverText() {
        QFETCH(bool, image);
        QFETCH(Paper, paper);
        QFETCH(int, findingsSentences);
        ReportData data = withPaper(crowdedReport(), paper);
        data.findings = sentences(findingsSentences, QStringLiteral("肝脏大小形态正常，包膜光滑。"));
        data.impression = sentences(40, QStringLiteral("脂肪肝。"));
        data.remarks = sentences(40, QStringLiteral("建议随访。"));
        RecordingSurface surface = image ? drawImage(data) : drawPage(data);
        const PageSetup setup = pageSetup(paper);
        // A printed page's coordinates start inside its margins, so the whole sheet begins at
        // minus the margins; the image's area is just its own size.
        const QRect page = image ? QRect(0, 0, kImageWidth, kImageHeight)
                                 : QRect(-setup.leftMargin, -setup.topMargin, setup.width, setup.height);
        const QList<QList<Drawn>> pages = surface.pages();
        // Only the paper rows with 120 or 400 sentences take more than one page; the image keeps
        // everything on one.
        QCOMPARE(pages.size() > 1, findingsSentences > 100 && !image);
        // Boxes are compared within one page only, because texts on different pages may share
        // places.
        for (const QList<Drawn>& texts : pages) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const QRect box = textBox(surface, texts.at(i));
                QVERIFY2(page.contains(box), qPrintable(texts.at(i).text));
                for (qsizetype j = i + 1; j < texts.size(); ++j)
                    QVERIFY2(!box.intersects(textBox(surface, texts.at(j))),
                             qPrintable(texts.at(i).text + QStringLiteral(" / ") + texts.at(j).text));
            }
        }
    }

    // A value too long for its box gets a smaller font down to the floor, then a squeeze;
    // one that fits keeps the layout's font. Labels stay bold either way.
    void longValuesFitTheirBox_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("stretch");
        // Under the 住院号 caption the address box runs from 10814 to 13464, a width of 2650. The
        // font shrinks from 13 points, and once it reaches the floor of 8 the stretch narrows
        // instead.
        QTest::newRow("fits") << QStringLiteral("A1024") << 13.0 << 100;
        QTest::newRow("smaller") << QStringLiteral("MZ2026121400") << 12.5 << 100;
        QTest::newRow("smaller still") << QStringLiteral("城南区人民路八号") << 9.3 << 100;
        QTest::newRow("squeezed") << QStringLiteral("城南区人民路东段一二三号") << 8.0 << 78;
    }
    void longValuesFitTheirBox() {
        QFETCH(QString, address);
        QFETCH(double, points);
        QFETCH(int, stretch);
        ReportData data = sampleReport();
        data.addressCaption = QStringLiteral("住院号");
        data.address = address;
        RecordingSurface surface = drawPage(data);
        const Drawn drawn = surface.texts(address).first();
        QCOMPARE(drawn.font.points, points);
        // On the line of the layout's font: lowered by the difference in height.
        QCOMPARE(drawn.where.topLeft(),
                 QPoint(10814, 1880 + surface.textHeight(Font{13, false}) - surface.textHeight(drawn.font)));
        QCOMPARE(drawn.font.stretch, stretch);
        // The value must end inside the box that its underline gives it.
        QVERIFY(drawn.where.x() + surface.textWidth(address, drawn.font) <= 13464);
        // The label keeps 16-point bold however far the value shrinks.
        QCOMPARE(surface.texts(QStringLiteral("科室")).first().font, (Font{16, true}));
    }

    // A long title is centred by its width in the size that fits the page.
    void longTitleFitsThePage() {
        ReportData data = sampleReport();
        // Thirty characters are 60 bytes, too wide for the small title size of 19 points, so the
        // font must drop below 19 without going under 12.
        data.title = QString(30, QChar(u'报'));
        RecordingSurface surface = drawPage(data);
        const Drawn title = surface.texts(data.title).first();
        const int width = surface.textWidth(data.title, title.font);
        QVERIFY(title.font.points < 19 && title.font.points >= 12);
        QVERIFY(title.where.x() >= 0 && width <= 16700);
        // The title is centred on 8350, half of the 16700-wide area, within one unit for rounding.
        QVERIFY(qAbs(title.where.x() + width / 2 - 8350) <= 1);
    }

    // Findings too long for their place first get a smaller font, wrapped at as many more
    // bytes as keep the lines as wide, all on the one page.
    void longFindingsGetSmallerLines() {
        ReportData data = sampleReport();
        // Forty sentences are too long for the findings area at 13 points.
        data.findings = sentences(40, QStringLiteral("肝脏大小形态正常，包膜光滑。"));
        RecordingSurface surface = drawPage(data);
        const QList<QList<Drawn>> pages = surface.pages();
        QCOMPARE(pages.size(), 1);
        QList<Drawn> lines;
        for (const Drawn& d : pages.first())
            if (d.where.x() == 0 && d.where.y() >= 9750 && d.where.y() < 16900)
                lines.append(d);
        QString joined;
        for (const Drawn& line : lines)
            joined += line.text;
        // Joined back together, the lines give the findings unchanged, with nothing lost or
        // doubled.
        QCOMPARE(joined, data.findings);
        const Font font = lines.first().font;
        QVERIFY(font.points < 13 && font.points >= 10);
        // The byte limit grows as the font shrinks, which keeps the line width the same: at 10
        // points, 74 × 13 / 10 = 96.2, so a line holds at most 96 bytes.
        const qsizetype bytes = static_cast<qsizetype>(74 * 13 / font.points);
        QVERIFY(lumeso::gbk::byteLength(lines.first().text) > 74);
        QVERIFY(lumeso::gbk::byteLength(lines.first().text) <= bytes);
        // The last line's lower edge stays above the impression label.
        const int last = lines.last().where.y() + surface.textHeight(font);
        QVERIFY(last <= 16900);
    }

    // Findings too long even in the smallest font keep the layout's font and go on on a
    // second page, which repeats the header and takes the rest under "超声所见（续）：".
    void findingsGoOnOnASecondPage_data() {
        QTest::addColumn<Paper>("paper");
        QTest::newRow("16K") << Paper::K16;
        QTest::newRow("A4") << Paper::A4;
    }
    void findingsGoOnOnASecondPage() {
        QFETCH(Paper, paper);
        ReportData data = withPaper(sampleReport(), paper);
        data.findings = sentences(120, QStringLiteral("肝脏大小形态正常，包膜光滑。"));
        data.impression = sentences(30, QStringLiteral("脂肪肝。"));
        RecordingSurface surface = drawPage(data);
        const QList<QList<Drawn>> pages = surface.pages();
        QCOMPARE(pages.size(), 2);
        const auto at = [](const QList<Drawn>& texts, const QString& text) {
            for (const Drawn& d : texts)
                if (d.text == text)
                    return d.where.topLeft();
            return QPoint(-1, -1);
        };
        // The first page is the layout's, its findings in the layout's font.
        const QList<Drawn> first = pages.first();
        QCOMPARE(at(first, QStringLiteral("超声所见：")), QPoint(0, 9150));
        QCOMPARE(at(first, QStringLiteral("超声提示：")), QPoint(0, paper == Paper::A4 ? 17400 : 16900));
        QCOMPARE(at(first, QStringLiteral("检查日期")), QPoint(0, paper == Paper::A4 ? 23860 : 23160));
        // The second page: title, patient line and underlines, then the rest of the texts.
        const QList<Drawn> second = pages.at(1);
        // Each header text on the second page sits exactly where it does on the first.
        for (const char* header : {"XX医院超声影像报告单",
                                   "姓名",
                                   "张三",
                                   "性别",
                                   "男",
                                   "年龄",
                                   "45岁",
                                   "地址",
                                   "城南路8号",
                                   "科室",
                                   "内科"})
            QCOMPARE(at(second, QString::fromUtf8(header)), at(first, QString::fromUtf8(header)));
        // The continued findings start at y 3000, under the repeated header; the bottom line and
        // the first page's findings label are absent.
        QCOMPARE(at(second, QStringLiteral("超声所见（续）：")), QPoint(0, 3000));
        QCOMPARE(at(second, QStringLiteral("检查日期")), QPoint(-1, -1));
        QCOMPARE(at(second, QStringLiteral("超声所见：")), QPoint(-1, -1));

        // Read top-down, page by page, every piece of the texts is there once, in order.
        QString findings;
        QString impression;
        for (QList<Drawn> texts : pages) {
            // Sorting by y, then x, gives reading order, so each label comes before the lines it
            // heads.
            std::sort(texts.begin(), texts.end(), [](const Drawn& a, const Drawn& b) {
                return std::pair(a.where.y(), a.where.x()) < std::pair(b.where.y(), b.where.x());
            });
            // A label switches which string collects the lines after it, and 备注 and 检查日期 map to
            // null, which ends collecting. Only texts at x 0 are taken, and into starts null on
            // each page, so the header is skipped even where a label such as 姓名 sits at x 0.
            const QHash<QString, QString*> sections = {{QStringLiteral("超声所见："), &findings},
                                                       {QStringLiteral("超声所见（续）："), &findings},
                                                       {QStringLiteral("超声提示："), &impression},
                                                       {QStringLiteral("超声提示（续）："), &impression},
                                                       {QStringLiteral("备注："), nullptr},
                                                       {QStringLiteral("检查日期"), nullptr}};
            QString* into = nullptr;
            for (const Drawn& d : texts) {
                if (sections.contains(d.text))
                    into = sections.value(d.text);
                else if (into && d.where.x() == 0)
                    into->append(d.text);
            }
        }
        QCOMPARE(findings, data.findings);
        QCOMPARE(impression, data.impression);
        // The first page has eight lines and the second repeats the five patient-line underlines;
        // the second page also adds one picture to the first page's two.
        QCOMPARE(surface.lines().size(), 8 + 5);
        QCOMPARE(surface.pictures().size(), 2 + 1);
    }

    // The exported image has no second page: its texts get as small as they must.
    void imageTextsShrinkToTheirPlace() {
        ReportData data = sampleReport();
        data.findings = sentences(120, QStringLiteral("肝脏大小形态正常，包膜光滑。"));
        RecordingSurface surface = drawImage(data);
        // The image keeps a single page however long the findings are.
        QCOMPARE(surface.pages().size(), 1);
        QString findings;
        int bottom = 0;
        // Findings lines are the texts at x 48 from 313 down to the impression label at 515;
        // bottom keeps the lower edge of the last one.
        for (const Drawn& d : surface.drawn)
            if (d.kind == Drawn::Text && d.where.x() == 48 && d.where.y() >= 313 && d.where.y() < 515) {
                findings += d.text;
                bottom = d.where.y() + surface.textHeight(d.font);
            }
        QCOMPARE(findings, data.findings);
        QVERIFY(bottom <= 515);
    }

    void dateWithoutLeadingZeros() {
        ReportData data;
        data.examDate = QDate(2024, 11, 30);
        // Month and day are written without leading zeros, followed by 年, 月 and 日.
        QCOMPARE(sourceText(Source::ExamDate, data), QStringLiteral("2024年11月30日"));
        data.examDate = QDate(2025, 1, 2);
        QCOMPARE(sourceText(Source::ExamDate, data), QStringLiteral("2025年1月2日"));
    }
};

// QTEST_APPLESS_MAIN makes no application object, because these tests only record draw calls into
// the recording surface.
QTEST_APPLESS_MAIN(TestLayout)
#include "test_layout.moc"
