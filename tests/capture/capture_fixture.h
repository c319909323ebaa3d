#pragma once

#include "support/file_helpers.h"

#include <QColor>
#include <QImage>
#include <QRect>

// Small helpers shared by the capture tests.
namespace capture_test {

// The bounding box of the pixels that are not white.
inline QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

using lumeso::test::readBytes;

// Bits per pixel of a BMP file (header field at byte 28).
inline int bmpBitsPerPixel(const QByteArray& bmp) {
    return bmp.size() > 29 && bmp.startsWith("BM") ? static_cast<uchar>(bmp[28]) | static_cast<uchar>(bmp[29]) << 8 : 0;
}

}  // namespace capture_test
