/*
 * Places the four bars around the capture region and limits how far a drag can move them.
 * positionOf gives a bar's coordinate along its axis: the picture's origin in the parent plus the
 * region edge. barRect adds the fixed span across the other axis from a BarFrame. BarDrag keeps
 * the region as it was at the press and measures every move from there. regionInPicture checks
 * typed-in regions, and viewerGeometry lays the viewer picture out below a header strip.
 */
#include "capture/region_bars.h"

#include "capture/canvases.h"

#include <algorithm>

namespace lumeso::capture {

namespace {

constexpr int kViewerHeader = 31;
constexpr int kCloseButtonSide = 22;

bool isVertical(Bar bar) { return bar == Bar::Left || bar == Bar::Right; }

int positionOf(const BarFrame& frame, Bar bar, const QRect& region) {
    switch (bar) {
    case Bar::Left:
        // The left and top bars sit one thickness before the region edge; the right and bottom
        // ones start just past it. For example, with the picture at x 11 and region x 0, the left
        // bar is at 6.
        return frame.picture.x() + region.x() - kBarThickness;
    case Bar::Top:
        return frame.picture.y() + region.y() - kBarThickness;
    case Bar::Right:
        return frame.picture.x() + region.x() + region.width();
    case Bar::Bottom:
        return frame.picture.y() + region.y() + region.height();
    }
    return 0;
}

}  // namespace

std::optional<QRect> regionInPicture(int left, int top, int width, int height) {
    const QSize picture = kVideoLabelSize;
    // Subtracting from the picture's size, never adding to the corner, cannot overflow.
    if (left < 0 || top < 0 || width < kMinimumRegionSide || height < kMinimumRegionSide
        || width > picture.width() - left || height > picture.height() - top)
        return std::nullopt;
    return QRect(left, top, width, height);
}

// The bars reach a bar's thickness past the picture on each side, where they meet at the
// corners, and no further: longer bars ran over the group's caption and its buttons.
constexpr int kHorizontalBarLength = kVideoLabelSize.width() + 2 * kBarThickness;
// With the 458 x 343 picture these are 468 and 353.
constexpr int kVerticalBarLength = kVideoLabelSize.height() + 2 * kBarThickness;

BarFrame smallBarFrame() { return {QPoint(11, 42), kHorizontalBarLength, kVerticalBarLength}; }

BarFrame largeBarFrame() { return {QPoint(38, 14), kHorizontalBarLength, kVerticalBarLength}; }

QRect barRect(const BarFrame& frame, Bar bar, const QRect& region) {
    const int position = positionOf(frame, bar, region);
    if (isVertical(bar)) {
        // (343 - 353) / 2 = -5, so the bar starts one thickness above the picture and ends one
        // below it.
        const int top = frame.picture.y() + (kVideoLabelSize.height() - frame.verticalLength) / 2;
        return QRect(position, top, kBarThickness, frame.verticalLength);
    }
    const int left = frame.picture.x() + (kVideoLabelSize.width() - frame.horizontalLength) / 2;
    return QRect(left, position, frame.horizontalLength, kBarThickness);
}

BarDrag::BarDrag(const BarFrame& frame, Bar bar, const QRect& region)
    : m_frame(frame), m_bar(bar), m_start(region), m_startPosition(positionOf(frame, bar, region)),
      m_position(m_startPosition), m_region(region) {}

void BarDrag::moveBy(int distance) {
    const QPoint origin = m_frame.picture;
    const QRect& r = m_start;
    int low = 0;
    int high = 0;
    switch (m_bar) {
    case Bar::Left:
        // Its lowest position puts the region's left edge at picture x 0.
        low = origin.x() - kBarThickness;
        // Keeps the right edge fixed and the width at least 15. For example, with origin x 11 and
        // the region at x 100, 200 wide, high is 291, which leaves the region at x 285, 15 wide.
        high = origin.x() + r.x() + r.width() - kMinimumRegionSide - kBarThickness;
        break;
    case Bar::Top:
        low = origin.y() - kBarThickness;
        high = origin.y() + r.y() + r.height() - kMinimumRegionSide - kBarThickness;
        break;
    case Bar::Right:
        low = origin.x() + r.x() + kMinimumRegionSide;
        // Its highest position puts the region's right edge on the picture's right edge.
        high = origin.x() + kVideoLabelSize.width();
        break;
    case Bar::Bottom:
        low = origin.y() + r.y() + kMinimumRegionSide;
        high = origin.y() + kVideoLabelSize.height();
        break;
    }
    // A stored region that already leaves the picture must not cross the limits.
    m_position = std::clamp(m_startPosition + distance, low, std::max(low, high));
    const int shift = m_position - m_startPosition;
    // Starting again from the press-time region each time keeps repeated moves from accumulating.
    m_region = r;
    switch (m_bar) {
    case Bar::Left:
        m_region.setRect(r.x() + shift, r.y(), r.width() - shift, r.height());
        break;
    case Bar::Top:
        m_region.setRect(r.x(), r.y() + shift, r.width(), r.height() - shift);
        break;
    case Bar::Right:
        // Right and bottom moves change only the size, so the corner stays put.
        m_region.setWidth(r.width() + shift);
        break;
    case Bar::Bottom:
        m_region.setHeight(r.height() + shift);
        break;
    }
}

ViewerGeometry viewerGeometry(QSize picture) {
    const int w = picture.width();
    return {QSize(w, picture.height() + kViewerHeader),
            QRect(QPoint(0, kViewerHeader), picture),
            QRect(w - 26, 5, kCloseButtonSide, kCloseButtonSide)};
}

}  // namespace lumeso::capture
