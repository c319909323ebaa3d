#pragma once

#include <QByteArray>
#include <QImage>

// JPEG encoding through libjpeg-turbo: colour, the given quality, optimised Huffman tables.
namespace lumeso::records::jpeg {

// The JPEG file content of the image; empty for a null image or when encoding fails.
QByteArray encode(const QImage& image, int quality);

}  // namespace lumeso::records::jpeg
