#include "report/painter.h"

#include "common/gbk.h"
#include "report/wrap.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

void drawText(Surface& surface, const TextRow& row, const QString& text, Paper paper) {
    const QPoint start(row.x, row.y.on(paper));
    if (row.wrapBytes <= 0) {
        surface.text(start, text, row.font);
        return;
    }
    if (text.isEmpty())
        return;
    const int step = surface.textHeight(row.font) + 2;
    const QStringList lines = wrapText(text, row.wrapBytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i)
        surface.text(start + QPoint(0, static_cast<int>(i) * step), lines.at(i), row.font);
}

// A surface over a painter whose coordinates are already the layout's units.
class PainterSurface final : public Surface {
public:
    PainterSurface(QPainter& painter, int unitsPerInch) : m_painter(painter), m_unitsPerInch(unitsPerInch) {}

    void text(QPoint topLeft, const QString& text, Font font) override {
        if (text.isEmpty())
            return;
        m_painter.setFont(qtFont(font));
        const QFontMetricsF metrics(m_painter.font());
        m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    }

    int textHeight(Font font) override { return static_cast<int>(std::ceil(QFontMetricsF(qtFont(font)).height())); }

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

private:
    // Sizes in units of the surface, so that the painter's scale applies to text as well.
    QFont qtFont(Font font) const {
        QFont qt(kTypeface);
        qt.setPixelSize(static_cast<int>(std::lround(font.points * m_unitsPerInch / 72.0)));
        qt.setBold(font.bold);
        return qt;
    }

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
    const TitlePlacement title = placeTitle(layout.title, gbk::byteLength(data.title));
    surface.text(QPoint(title.x, layout.title.y.on(data.paper)), data.title, title.font);
    for (const TextRow& row : layout.texts) {
        if (!applies(row.when, data))
            continue;
        const QString text = row.source == Source::Fixed ? QString::fromUtf16(row.fixed) : sourceText(row.source, data);
        drawText(surface, row, text, data.paper);
    }
    for (const LineRow& row : layout.lines) {
        if (!applies(row.when, data))
            continue;
        const int y = row.y.on(data.paper);
        surface.line(QPoint(row.x1, y), QPoint(row.x2, y), layout.penWidth);
    }
    surface.picture(layout.pictureBox, data.picture);
    const QRect logoBox = placeLogo(layout.logo, data.paper, data.logo);
    if (!logoBox.isEmpty())
        surface.picture(logoBox, data.logo.picture);
}

void setUpPage(QPagedPaintDevice& device, Paper paper) {
    const PageSetup setup = pageSetup(paper);
    const QPageSize size = paper == Paper::A4 ? QPageSize(QPageSize::A4)
                                              : QPageSize(QSizeF(setup.width / 100.0, setup.height / 100.0),
                                                          QPageSize::Millimeter,
                                                          QStringLiteral("16K"),
                                                          QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size,
                                     QPageLayout::Portrait,
                                     QMarginsF(setup.leftMargin / 100.0, setup.topMargin / 100.0, 0, 0),
                                     QPageLayout::Millimeter));
}

void paintPage(QPainter& painter, const ReportData& data) {
    const Layout& layout = pageLayout();
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.scale(device->logicalDpiX() / static_cast<double>(layout.unitsPerInch),
                  device->logicalDpiY() / static_cast<double>(layout.unitsPerInch));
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
