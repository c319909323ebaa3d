#include "report/painter.h"

#include "common/gbk.h"
#include "report/wrap.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace lumeso::report {

namespace {

// The report never names a typeface beyond this; fontconfig maps it onto the Song face.
const QString kTypeface = QStringLiteral("宋体");

// The address caption decides between the two- and three-character rows; any other width
// leaves out the address, the department and their underlines.
int captionChars(const ReportData& data) {
    const qsizetype bytes = gbk::byteLength(data.addressCaption);
    return bytes == 4 ? 2 : bytes == 6 ? 3 : 0;
}

bool applies(When when, const ReportData& data) {
    switch (when) {
    case When::Always:
        return true;
    case When::TwoCharCaption:
        return captionChars(data) == 2;
    case When::ThreeCharCaption:
        return captionChars(data) == 3;
    case When::DiagnosisReport:
        return data.kind == ReportKind::Diagnosis;
    case When::RecordReport:
        return data.kind == ReportKind::Record;
    }
    return false;
}

// Sizes tried for a wrapped text, and the smallest one where nothing can go on another page.
constexpr double kPointStep = 0.5;
constexpr double kSmallestPoints = 1;

// Everything above the diagnosis picture is the page's header, repeated on further pages.
bool inHeader(int y, const Layout& layout) { return y < layout.pictureBox.top(); }

QString rowText(const TextRow& row, const ReportData& data) {
    return row.source == Source::Fixed ? QString::fromUtf16(row.fixed) : sourceText(row.source, data);
}

// The font a one-line text keeps to stay within width: its own, else the largest size in
// tenths of a point down to minPoints that fits, else minPoints squeezed.
Font fitLine(Surface& surface, const QString& text, Font font, int width, double minPoints) {
    const int natural = surface.textWidth(text, font);
    if (text.isEmpty() || natural <= width)
        return font;
    const auto tenths = [](double points) { return static_cast<int>(std::floor(points * 10)); };
    // The width grows with the size: start where it would fit in proportion.
    const int smallest = tenths(minPoints);
    int size = std::max(smallest, tenths(font.points * width / natural));
    font.points = size / 10.0;
    while (size > smallest && surface.textWidth(text, font) > width)
        font.points = --size / 10.0;
    if (const int squeezed = surface.textWidth(text, font); squeezed > width)
        font.stretch = std::max(1, width * 100 / squeezed);
    return font;
}

// A wrapped text as it is drawn: its font, its lines and the distance from one to the next.
struct WrappedText {
    Font font;
    QStringList lines;
    int lineHeight = 0;
    int step = 0;
};

// A smaller font wraps at more bytes, so that its lines are as wide as the row's.
WrappedText wrapIn(Surface& surface, const TextRow& row, const QString& text, double points) {
    Font font = row.font;
    font.points = points;
    const auto bytes = static_cast<qsizetype>(row.wrapBytes * row.font.points / points);
    const int height = surface.textHeight(font);
    return {font, wrapText(text, bytes).split(QStringLiteral("\r\n")), height, height + 2};
}

qsizetype linesThatFit(const WrappedText& text, int room) {
    return room < text.lineHeight ? 0 : (room - text.lineHeight) / text.step + 1;
}

bool fitsWhole(const WrappedText& text, int room) { return linesThatFit(text, room) >= text.lines.size(); }

// The text in the largest size that fits the room whole, down to the row's smallest size;
// where no further page can take the rest, down to any size. When even that does not fit,
// the row's own size (its lines go on on further pages) or, without them, the smallest.
WrappedText fitWrapped(Surface& surface, const TextRow& row, const QString& text, int room, bool furtherPages) {
    const WrappedText asDesigned = wrapIn(surface, row, text, row.font.points);
    if (fitsWhole(asDesigned, room))
        return asDesigned;
    const double smallest = furtherPages ? row.minPoints : kSmallestPoints;
    WrappedText fitted = asDesigned;
    for (double points = row.font.points - kPointStep; points >= smallest; points -= kPointStep) {
        fitted = wrapIn(surface, row, text, points);
        if (fitsWhole(fitted, room))
            return fitted;
    }
    return furtherPages ? asDesigned : fitted;
}

void drawLines(Surface& surface, QPoint start, const WrappedText& text, qsizetype from, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        surface.text(start + QPoint(0, static_cast<int>(i) * text.step), text.lines.at(from + i), text.font);
}

// Lines of a wrapped text still to be drawn on further pages.
struct Overflow {
    const TextRow* row;
    WrappedText text;
    qsizetype drawn;
};

// A text in a smaller font than designed stands on the same line: it is moved down by the
// difference in height.
int lowered(Surface& surface, Font designed, Font drawn) {
    return drawn.points == designed.points ? 0 : surface.textHeight(designed) - surface.textHeight(drawn);
}

void drawTitle(Surface& surface, const Layout& layout, const ReportData& data) {
    const TitleRule& rule = layout.title;
    const TitlePlacement placed = placeTitle(rule, gbk::byteLength(data.title));
    const int width = 2 * rule.centre;
    QPoint at(placed.x, rule.y.on(data.paper));
    Font font = placed.font;
    if (placed.x < 0 || placed.x + surface.textWidth(data.title, font) > width) {
        font = fitLine(surface, data.title, font, width, rule.minPoints);
        at =
            QPoint(rule.centre - surface.textWidth(data.title, font) / 2, at.y() + lowered(surface, placed.font, font));
    }
    surface.text(at, data.title, font);
}

void drawLine(Surface& surface, const Layout& layout, const LineRow& row, Paper paper) {
    const int y = row.y.on(paper);
    surface.line(QPoint(row.x1, y), QPoint(row.x2, y), layout.penWidth);
}

void drawOneLineText(Surface& surface, const TextRow& row, const QString& text, Paper paper) {
    const Font font = row.right > 0 ? fitLine(surface, text, row.font, row.right - row.x, row.minPoints) : row.font;
    surface.text(QPoint(row.x, row.y.on(paper) + lowered(surface, row.font, font)), text, font);
}

void drawLogo(Surface& surface, const Layout& layout, const ReportData& data) {
    const QRect logoBox = placeLogo(layout.logo, data.paper, data.logo);
    if (!logoBox.isEmpty())
        surface.picture(logoBox, data.logo.picture);
}

// A further page: the header again, then the rest of each overflowing text under its
// continued heading, as many lines as the page takes.
void drawFurtherPages(Surface& surface, const Layout& layout, const ReportData& data, QList<Overflow>& overflows) {
    const Continuation& rule = *layout.continuation;
    const int bottom = rule.bottom.on(data.paper);
    const auto startPage = [&] {
        surface.newPage();
        drawTitle(surface, layout, data);
        for (const TextRow& row : layout.texts)
            if (applies(row.when, data) && row.wrapBytes <= 0 && inHeader(row.y.on(data.paper), layout))
                drawOneLineText(surface, row, rowText(row, data), data.paper);
        for (const LineRow& row : layout.lines)
            if (applies(row.when, data) && inHeader(row.y.on(data.paper), layout))
                drawLine(surface, layout, row, data.paper);
        drawLogo(surface, layout, data);
        return rule.top;
    };
    int y = startPage();
    bool pageEmpty = true;
    for (Overflow& overflow : overflows) {
        while (overflow.drawn < overflow.text.lines.size()) {
            qsizetype fit = linesThatFit(overflow.text, bottom - y - rule.headingToText);
            if (fit == 0 && !pageEmpty) {
                y = startPage();
                pageEmpty = true;
                fit = linesThatFit(overflow.text, bottom - y - rule.headingToText);
            }
            if (fit == 0)
                return;  // not even one line fits an empty page
            fit = std::min(fit, overflow.text.lines.size() - overflow.drawn);
            surface.text(
                QPoint(overflow.row->x, y), QString::fromUtf16(overflow.row->continuedHeading), rule.headingFont);
            drawLines(surface, QPoint(overflow.row->x, y + rule.headingToText), overflow.text, overflow.drawn, fit);
            overflow.drawn += fit;
            y += rule.headingToText + static_cast<int>(fit) * overflow.text.step + rule.blockGap;
            pageEmpty = false;
        }
    }
}

// A surface over a painter whose coordinates are already the layout's units.
class PainterSurface final : public Surface {
public:
    PainterSurface(QPainter& painter, int unitsPerInch) : m_painter(painter), m_unitsPerInch(unitsPerInch) {}

    void text(QPoint topLeft, const QString& text, Font font) override {
        if (text.isEmpty())
            return;
        const QFont regular = qtFont(font);
        m_painter.save();
        m_painter.setFont(regular);
        m_painter.translate(topLeft.x(), topLeft.y() + QFontMetricsF(regular).ascent());
        m_painter.scale(font.stretch / 100.0, 1);
        m_painter.drawText(QPointF(0, 0), text);
        if (font.bold) {
            QPainterPath outline;
            outline.addText(QPointF(0, 0), regular, text);
            m_painter.strokePath(outline,
                                 QPen(Qt::black, boldStroke(regular), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        m_painter.restore();
    }

    int textHeight(Font font) override { return static_cast<int>(std::ceil(QFontMetricsF(qtFont(font)).height())); }

    int textWidth(const QString& text, Font font) override {
        const QFont regular = qtFont(font);
        const double width = QFontMetricsF(regular).horizontalAdvance(text) + (font.bold ? boldStroke(regular) : 0);
        return static_cast<int>(std::ceil(width * font.stretch / 100.0));
    }

    void line(QPoint from, QPoint to, int penWidth) override {
        QPen pen(Qt::black);
        pen.setWidth(penWidth);
        m_painter.setPen(pen);
        m_painter.drawLine(from, to);
        m_painter.setPen(Qt::black);
    }

    void picture(const QRect& box, const QImage& picture) override {
        if (!picture.isNull())
            m_painter.drawImage(box, picture);
    }

    void newPage() override {
        if (auto* pages = dynamic_cast<QPagedPaintDevice*>(m_painter.device()))
            pages->newPage();
    }

private:
    // Sizes in units of the surface, so that the painter's scale applies to text as well.
    // The font is always the regular face: the report's Song face has no bold one, and the
    // toolkit's own emboldening is too faint to tell on paper.
    QFont qtFont(Font font) const {
        QFont qt(kTypeface);
        qt.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * m_unitsPerInch / 72.0))));
        return qt;
    }

    // Bold text is the regular text with its outline drawn over it in this width.
    static double boldStroke(const QFont& regular) { return regular.pixelSize() / 25.0; }

    QPainter& m_painter;
    int m_unitsPerInch;
};

}  // namespace

QString sourceText(Source source, const ReportData& data) {
    switch (source) {
    case Source::Fixed:
        return {};
    case Source::Name:
        return text::removeSpaces(data.name);
    case Source::Sex:
        return text::removeSpaces(data.sex);
    case Source::Age:
        return text::removeSpaces(data.age);
    case Source::AddressCaption:
        return data.addressCaption;
    case Source::Address:
        return text::removeSpaces(data.address);
    case Source::Department:
        return text::removeSpaces(data.department);
    case Source::Findings:
        return data.findings;
    case Source::Impression:
        return data.impression;
    case Source::Remarks:
        return data.remarks;
    case Source::ExamDate:
        return data.examDate.isValid() ? QStringLiteral("%1年%2月%3日")
                                             .arg(data.examDate.year())
                                             .arg(data.examDate.month())
                                             .arg(data.examDate.day())
                                       : QString();
    case Source::RequestingDoctor:
        return data.requestingDoctor;
    case Source::ExaminingDoctor:
        return data.examiningDoctor;
    }
    return {};
}

TitlePlacement placeTitle(const TitleRule& rule, qsizetype titleBytes) {
    const bool isLong = titleBytes >= rule.longTitleBytes;
    const double step = isLong ? rule.longStep : rule.step;
    const double x = std::trunc(rule.centre - static_cast<double>(titleBytes) * step / 4);
    return {static_cast<int>(x), isLong ? rule.longFont : rule.font};
}

QRect placeLogo(const LogoRule& rule, Paper paper, const Logo& logo) {
    const QRect base(rule.x, rule.y.on(paper), rule.baseSize, rule.baseSize);
    switch (logo.kind) {
    case LogoKind::None:
        return {};
    case LogoKind::BuiltIn:
        return base;
    case LogoKind::Custom:
        break;
    }
    const auto scaled = [&rule](int offset) {
        return static_cast<int>(std::lround(static_cast<double>(offset) * rule.baseSize / 1500));
    };
    const QRect box(base.x() + scaled(logo.horizontal),
                    base.y() + scaled(logo.vertical),
                    base.width() + scaled(logo.widthIncrease),
                    base.height() + scaled(logo.heightIncrease));
    // Shrunk past nothing, a logo would be drawn mirrored: leave it out instead.
    return box.width() > 0 && box.height() > 0 ? box : QRect();
}

void draw(Surface& surface, const Layout& layout, const ReportData& data) {
    drawTitle(surface, layout, data);
    QList<Overflow> overflows;
    for (const TextRow& row : layout.texts) {
        if (!applies(row.when, data))
            continue;
        const QString text = rowText(row, data);
        if (row.wrapBytes <= 0) {
            drawOneLineText(surface, row, text, data.paper);
            continue;
        }
        if (text.isEmpty())
            continue;
        const int top = row.y.on(data.paper);
        const int room = row.bottom.on(data.paper) - top;
        const WrappedText wrapped = fitWrapped(surface, row, text, room, layout.continuation.has_value());
        const qsizetype fit = std::min(wrapped.lines.size(), linesThatFit(wrapped, room));
        drawLines(surface, QPoint(row.x, top), wrapped, 0, fit);
        if (fit < wrapped.lines.size() && layout.continuation)
            overflows.append({&row, wrapped, fit});
    }
    for (const LineRow& row : layout.lines)
        if (applies(row.when, data))
            drawLine(surface, layout, row, data.paper);
    surface.picture(layout.pictureBox, data.picture);
    drawLogo(surface, layout, data);
    if (!overflows.isEmpty())
        drawFurtherPages(surface, layout, data, overflows);
}

void setUpPage(QPagedPaintDevice& device, Paper paper) {
    const PageSetup setup = pageSetup(paper);
    const QPageSize size = paper == Paper::A4 ? QPageSize(QPageSize::A4)
                                              : QPageSize(QSizeF(setup.width / 100.0, setup.height / 100.0),
                                                          QPageSize::Millimeter,
                                                          QStringLiteral("16K"),
                                                          QPageSize::ExactMatch);
    QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

void paintPage(QPainter& painter, const ReportData& data) {
    const Layout& layout = pageLayout();
    const PageSetup setup = pageSetup(data.paper);
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.scale(device->logicalDpiX() / static_cast<double>(layout.unitsPerInch),
                  device->logicalDpiY() / static_cast<double>(layout.unitsPerInch));
    // The page layout would round margins to whole points; placed here they are exact.
    painter.translate(setup.leftMargin, setup.topMargin);
    painter.setPen(Qt::black);
    PainterSurface surface(painter, layout.unitsPerInch);
    draw(surface, layout, data);
    painter.restore();
}

QImage renderImage(const ReportData& data) {
    const Layout& layout = imageLayout();
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(layout.unitsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);
    PainterSurface surface(painter, layout.unitsPerInch);
    draw(surface, layout, data);
    return image;
}

QByteArray renderPdf(const ReportData& data) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Lumeso"));
        setUpPage(writer, data.paper);
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        paintPage(painter, data);
        painter.end();
    }
    return pdf;
}

}  // namespace lumeso::report
