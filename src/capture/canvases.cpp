/*
 * Derives the hidden canvas sizes from the device frame size, the capture region and the diagnosis
 * area, and cuts stills out of frames. The region arrives in label pixels, so each of its
 * coordinates is multiplied by device over label. workCanvases computes the cut first, then the
 * half and composed sizes from it. cutStill takes its rectangle size from that cut.
 */
#include "capture/canvases.h"

#include <QPainter>

namespace lumeso::capture {

namespace {

// Differences below this count as equal, as every ratio comparison of the canvases does.
constexpr double kTolerance = 0.0000001;

int truncated(double value) { return static_cast<int>(value); }

}  // namespace

WorkCanvases workCanvases(QSize device, const QRect& region, QSize diagnosisArea, QSize label) {
    const double dw = device.width(), dh = device.height();
    const double lw = label.width(), lh = label.height();
    const double gw = diagnosisArea.width(), gh = diagnosisArea.height();
    // For example, with a 916-wide device, a 229-wide region and the 458-wide label: 916 * 229 /
    // 458 = 458.
    const int cw = truncated(dw * region.width() / lw);
    const int ch = truncated(dh * region.height() / lh);
    // 472 gives 235 and 592 gives 295. It is stored as a double but already holds a whole number.
    const double half = truncated((gw - 2) / 2);
    int height = 0;
    int halfWidth = 0;
    // Compares ch / cw with gh / half by cross-multiplying, which avoids dividing. With a 458 x
    // 343 cut and the small area, 343 * 235 = 80605 < 458 * 184 = 84272, so this branch is taken:
    // height 358, halfWidth 457, composed width 918.
    if (ch * half - cw * gh < -kTolerance) {
        // The cut is relatively wider than a half: its width decides the height.
        height = truncated(cw * (gh / half));
        halfWidth = truncated(height * (half / gh));
    } else {
        height = ch;
        halfWidth = truncated(ch * (half / gh));
    }
    return {QSize(cw, ch), QSize(truncated((gw / gh) * height), height), QSize(halfWidth, height)};
}

QImage cutStill(const QImage& frame, QSize device, const QRect& region, QSize cut, QSize label) {
    const QImage onCanvas =
        frame.size() == device ? frame : frame.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint corner(truncated(double(device.width()) * region.x() / label.width()),
                        truncated(double(device.height()) * region.y() / label.height()));
    QImage still(cut, QImage::Format_RGB888);
    still.fill(Qt::black);
    QPainter painter(&still);
    // Source pixels beyond the stretched frame are not drawn, so those parts keep the black fill.
    painter.drawImage(QPoint(0, 0), onCanvas, QRect(corner, cut));
    return still;
}

QImage previewPicture(const QImage& frame, QSize label) {
    return frame.scaled(label, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
}

}  // namespace lumeso::capture
