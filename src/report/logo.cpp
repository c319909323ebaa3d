#include "report/logo.h"

#include "common/file_replace.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace lumeso::report {

namespace {

// Far above any logo picture; a larger file is not taken for one.
constexpr qint64 kMaxLogoFileBytes = 32 * 1024 * 1024;

}  // namespace

QImage builtInLogo() {
    // A teal disc with a white heart crossed by a pulse trace and three sound arcs above it:
    // a mark of this workstation, not an emblem of any organisation.
    QImage logo(kBuiltInLogoSize, kBuiltInLogoSize, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0, 128, 128);
    painter.setPen(Qt::NoPen);
    painter.setBrush(teal);
    painter.drawEllipse(QRectF(3, 3, 100, 100));

    QPainterPath heart;
    heart.moveTo(53, 86);
    heart.cubicTo(18, 62, 20, 34, 38, 34);
    heart.cubicTo(46, 34, 51, 40, 53, 45);
    heart.cubicTo(55, 40, 60, 34, 68, 34);
    heart.cubicTo(86, 34, 88, 62, 53, 86);
    painter.setBrush(Qt::white);
    painter.drawPath(heart);

    QPen trace(teal, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(trace);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QList<QPointF>{{26, 58}, {42, 58}, {47, 48}, {53, 70}, {59, 52}, {63, 58}, {80, 58}});

    QPen arcs(Qt::white, 3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arcs);
    for (int i = 0; i < 3; ++i) {
        const double r = 8 + 6 * i;
        painter.drawArc(QRectF(53 - r, 30 - r, 2 * r, 2 * r), 60 * 16, 60 * 16);
    }
    return logo;
}

QImage logoFromBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "jpeg" && format != "gif")
        return {};
    return reader.read();
}

QImage logoFromFile(const QString& path) {
    const std::optional<QByteArray> bytes = files::readRegularFile(path, kMaxLogoFileBytes);
    return bytes ? logoFromBytes(*bytes) : QImage();
}

bool LogoPicture::hasCustomFile() const { return QFileInfo::exists(m_customFile); }

bool LogoPicture::adoptCustomFile(const QString& chosen) const {
    const std::optional<QByteArray> bytes = files::readRegularFile(chosen, kMaxLogoFileBytes);
    return bytes && files::replaceUnshared(m_customFile, *bytes);
}

}  // namespace lumeso::report
