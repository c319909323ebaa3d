#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The four blue bars that frame the capture region while it is edited, and the picture
// viewer's geometry.
namespace lumeso::capture {

// Smallest width and height of a capture region, in pixels of the video picture.
inline constexpr int kMinimumRegionSide = 15;
inline constexpr int kBarThickness = 5;

// The capture region with that corner and size when it lies inside the video picture and
// is at least kMinimumRegionSide each way; empty otherwise. Any int is judged without
// overflow.
std::optional<QRect> regionInPicture(int left, int top, int width, int height);

enum class Bar { Left, Top, Right, Bottom };

// Where the video picture lies inside the bars' parent, and the bars' fixed lengths.
struct BarFrame {
    QPoint picture;
    int horizontalLength;  // top and bottom bars
    int verticalLength;    // left and right bars
};
BarFrame smallBarFrame();
BarFrame largeBarFrame();

// The bar's rectangle in its parent: it lies just outside the region's edge and is centred
// on the picture along its length.
QRect barRect(const BarFrame& frame, Bar bar, const QRect& region);

// One drag of a bar: the position follows the mouse along the bar's axis, clamped so that
// the region stays inside the picture and at least 15 pixels wide and high; the opposite
// edge of the region never moves.
class BarDrag {
public:
    BarDrag(const BarFrame& frame, Bar bar, const QRect& region);

    Bar bar() const { return m_bar; }
    // The mouse has moved `distance` pixels along the bar's axis since the press.
    void moveBy(int distance);
    // The bar's position along its axis (left for vertical bars, top for horizontal ones).
    int position() const { return m_position; }
    const QRect& region() const { return m_region; }

private:
    BarFrame m_frame;
    Bar m_bar;
    QRect m_start;
    int m_startPosition;
    int m_position;
    QRect m_region;
};

// The picture viewer for a picture of that size: the header strip is 31 pixels high.
struct ViewerGeometry {
    QSize window;
    QRect picture;
    QRect closeButton;
};
ViewerGeometry viewerGeometry(QSize picture);

}  // namespace lumeso::capture
