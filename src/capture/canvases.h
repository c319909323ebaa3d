#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// The hidden work canvases every still passes through, and the cut of the capture region.
namespace lumeso::capture {

// The video picture on screen; the capture region is given in its pixels.
inline constexpr QSize kVideoLabelSize{458, 343};

// The diagnosis picture of the exam form in each layout.
inline constexpr QSize kSmallDiagnosisArea{472, 184};
inline constexpr QSize kLargeDiagnosisArea{592, 231};

struct WorkCanvases {
    QSize cut;       // the capture region at device resolution
    QSize composed;  // the full-resolution diagnosis picture, the diagnosis area's aspect
    QSize half;      // one half of the composed picture
};

// Sizes for a frame of `device` pixels, a capture region in pixels of `label` and the
// diagnosis area. Floating point, truncated toward zero, in the order the sizes depend on
// each other: the half is just large enough to hold the cut at full resolution.
WorkCanvases workCanvases(QSize device, const QRect& region, QSize diagnosisArea, QSize label = kVideoLabelSize);

// The still: the frame stretched to `device` (unchanged when it already has that size),
// then the rectangle of size `cut` whose corner is the region's corner scaled to the device.
// Parts outside the frame come out black. Always 24-bit RGB.
QImage cutStill(const QImage& frame, QSize device, const QRect& region, QSize cut, QSize label = kVideoLabelSize);

// The frame as the preview shows it and video window mode grabs it: stretched to the label.
QImage previewPicture(const QImage& frame, QSize label = kVideoLabelSize);

}  // namespace lumeso::capture
