/*
 * Gives report tests a Surface that paints nothing and keeps each call as a Drawn entry, so tests
 * can ask where texts, lines and pictures went and on which page. Text sizes come from the font
 * model below rather than from a real font, which keeps the expected coordinates exact.
 * sampleReport supplies the data most layout tests draw.
 */
#pragma once

#include "common/gbk.h"
#include "report/painter.h"

#include <QList>

#include <cmath>

// Records what the report draws, in the layout's units, in drawing order. Its font is a
// plain model: a line is one em high and each GBK byte half an em wide.
struct Drawn {
    // kind tells which of the other fields mean anything: a line has no text or font, and a page
    // break has none at all.
    enum Kind { Text, Line, Picture, PageBreak } kind;
    QString text;
    lumeso::report::Font font;
    QRect where;  // text: top-left corner; line: from top-left to bottom-right; picture: its box
    // penWidth is set only for lines.
    int penWidth = 0;
    QImage picture;
};

class RecordingSurface final : public lumeso::report::Surface {
public:
    QList<Drawn> drawn;

    // A point is 1/72 inch, so the layout's units per inch divided by 72 gives units per point; at
    // 1440 units per inch a point is 20 units.
    explicit RecordingSurface(int unitsPerInch) : m_unitsPerPoint(unitsPerInch / 72.0) {}

    void text(QPoint topLeft, const QString& text, lumeso::report::Font font) override {
        // Both corners of the rectangle are the top-left, so only where.topLeft() means anything
        // for a text; textBox in the layout test rebuilds the size.
        drawn.append({Drawn::Text, text, font, QRect(topLeft, topLeft), 0, {}});
    }
    int textHeight(lumeso::report::Font font) override {
        // Rounded up: a 13-point line at 20 units per point is 260 units high.
        return static_cast<int>(std::ceil(font.points * m_unitsPerPoint));
    }
    int textWidth(const QString& text, lumeso::report::Font font) override {
        const double em = font.points * m_unitsPerPoint;
        // Half an em per GBK byte, scaled by the stretch percentage and rounded up: 张三 is four
        // bytes, so at 13 points and 20 units per point it is 4 × 130 = 520 units at stretch 100,
        // and 406 at stretch 78 (405.6 rounded up).
        return static_cast<int>(std::ceil(lumeso::gbk::byteLength(text) * em / 2 * font.stretch / 100));
    }
    void line(QPoint from, QPoint to, int penWidth) override {
        drawn.append({Drawn::Line, {}, {}, QRect(from, to), penWidth, {}});
    }
    void picture(const QRect& box, const QImage& picture) override {
        drawn.append({Drawn::Picture, {}, {}, box, 0, picture});
    }
    void newPage() override { drawn.append({Drawn::PageBreak, {}, {}, {}, 0, {}}); }

    // Every text drawn with exactly this string, in drawing order, or an empty list when none was.
    QList<Drawn> texts(const QString& text) const {
        QList<Drawn> found;
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Text && d.text == text)
                found.append(d);
        return found;
    }
    QList<QRect> lines() const {
        QList<QRect> found;
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Line)
                found.append(d.where);
        return found;
    }
    // The texts drawn on each page.
    QList<QList<Drawn>> pages() const {
        // The list starts with one page, so texts before the first break belong to page one; a
        // break as the last call leaves an empty last page. Lines and pictures are left out.
        QList<QList<Drawn>> found{{}};
        for (const Drawn& d : drawn) {
            if (d.kind == Drawn::PageBreak)
                found.append(QList<Drawn>{});
            else if (d.kind == Drawn::Text)
                found.last().append(d);
        }
        return found;
    }
    QList<QRect> pictures() const {
        QList<QRect> found;
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Picture)
                found.append(d.where);
        return found;
    }

private:
    double m_unitsPerPoint;
};

// A report whose every element has a distinct text.
inline lumeso::report::ReportData sampleReport() {
    // The spaces inside and around the name, sex, age, address and department let tests check that
    // the drawn texts lose them.
    lumeso::report::ReportData data;
    data.title = QStringLiteral("XX医院超声影像报告单");
    data.name = QStringLiteral("张 三");
    data.sex = QStringLiteral(" 男");
    data.age = QStringLiteral("45 岁");
    data.addressCaption = QStringLiteral("地址");
    data.address = QStringLiteral("城南路 8 号");
    data.department = QStringLiteral("内 科");
    data.findings = QStringLiteral("肝脏大小形态正常，包膜光滑。");
    data.impression = QStringLiteral("肝脏未见明显异常");
    data.remarks = QStringLiteral("建议随访");
    data.examDate = QDate(2024, 3, 5);
    data.requestingDoctor = QStringLiteral("李医生");
    data.examiningDoctor = QStringLiteral("王医生");
    // A picture and a logo image are both filled in, so both get drawn.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    data.picture = picture;
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    data.logo.picture = logo;
    return data;
}
