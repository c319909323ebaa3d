/*
 * Keeps two slots of raw file bytes and builds pictures from them only on demand. put shifts the
 * latest bytes into the earlier slot and records which side the newer image takes. removeAt and
 * dropEarlier fall back to a single slot. composed decodes the bytes and fits them into the whole
 * canvas, or into one half each, at the sizes last given to setCanvasSizes.
 */
#include "capture/diagnosis_images.h"

#include <QPainter>

#include <cmath>

namespace lumeso::capture {

namespace {

constexpr double kTolerance = 0.0000001;

QImage decoded(const QByteArray& content) { return QImage::fromData(content); }

QImage whiteCanvas(QSize size) {
    QImage canvas(size, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    return canvas;
}

}  // namespace

QImage fitImage(const QImage& image, QSize canvas) {
    QImage result = whiteCanvas(canvas);
    if (image.isNull() || canvas.isEmpty())
        return result;
    const double w = image.width(), h = image.height();
    const double cw = canvas.width(), ch = canvas.height();
    QRect target;
    // If the image is at least as wide relative to its height as the canvas (within tolerance), it
    // fills the width and is centred vertically. For example, 640 x 480 into 235 x 358 gets height
    // 176 and y 91.
    if (w / h - cw / ch >= -kTolerance) {
        const int height = static_cast<int>(h / w * cw);
        target = QRect(0, static_cast<int>((ch - height) / 2), canvas.width(), height);
    } else {
        const int width = static_cast<int>(w / h * ch);
        target = QRect(static_cast<int>((cw - width) / 2), 0, width, canvas.height());
    }
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return result;
}

void DiagnosisImages::setCanvasSizes(QSize composed, QSize half) {
    m_composed = composed;
    m_half = half;
}

void DiagnosisImages::put(const QByteArray& content, bool right) {
    m_earlier = m_latest;
    m_latest = content;
    // The first image after a clear or a removal is Single, whatever `right` says.
    if (m_earlier.isEmpty())
        m_side = SideOrder::Single;
    else
        m_side = right ? SideOrder::EarlierLeft : SideOrder::LatestLeft;
}

bool DiagnosisImages::removeAt(double x, double width) {
    if (m_earlier.isEmpty()) {
        // With one image, x is ignored.
        const bool removed = !m_latest.isEmpty();
        m_latest.clear();
        return removed;
    }
    const double middle = width / 2;
    if (std::abs(x - middle) < kTolerance)
        return false;
    // EarlierLeft puts the latest on the right, so a click right of the middle hits the latest.
    // For example, EarlierLeft with x 300 and width 400 removes the latest.
    const bool latestOnClickedSide = (x > middle) == (m_side == SideOrder::EarlierLeft);
    if (latestOnClickedSide)
        m_latest = m_earlier;
    m_earlier.clear();
    m_side = SideOrder::Single;
    return true;
}

void DiagnosisImages::clear() {
    m_latest.clear();
    m_earlier.clear();
    m_side = SideOrder::Single;
}

void DiagnosisImages::dropEarlier() {
    m_earlier.clear();
    m_side = SideOrder::Single;
}

QImage DiagnosisImages::composed() const {
    if (isEmpty())
        return {};
    if (m_earlier.isEmpty())
        return fitImage(decoded(m_latest), m_composed);
    const bool earlierLeft = m_side == SideOrder::EarlierLeft;
    const QByteArray& left = earlierLeft ? m_earlier : m_latest;
    const QByteArray& right = earlierLeft ? m_latest : m_earlier;
    QImage picture = whiteCanvas(m_composed);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), fitImage(decoded(left), m_half));
    // For example, a composed width of 918 with a half of 457 starts the right half at x 462.
    painter.drawImage(QPoint(m_composed.width() - m_half.width() + 1, 0), fitImage(decoded(right), m_half));
    return picture;
}

QImage DiagnosisImages::shown() const {
    if (m_earlier.isEmpty())
        return decoded(m_latest);
    return composed();
}

}  // namespace lumeso::capture
