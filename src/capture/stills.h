#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// Stills on disk: the desktop folder, its note, the file names and the list texts.
namespace lumeso::capture {

// 超声检查图片 in the desktop directory (the XDG desktop folder).
QString stillFolder(const QString& desktop);
QString desktopStillFolder();

// The note written into a newly created folder: GBK, CR LF, exactly 200 bytes.
QByteArray readmeBytes();

// "2024-3-5 9-7-2.bmp": year, month, day, a blank, hour, minute, second, no leading zeros.
QString stillFileName(const QDateTime& when);
// What the captured image list shows of a path: from the last blank up to the last ".".
QString stillItemText(const QString& path);

struct SavedStill {
    QString path;   // empty when the still could not be written
    QString error;  // the user's message then
};
// Creates the folder with its note when it is missing (an existing note is left alone) and
// writes the still there as a 24-bit BMP named by the time. Nothing is half written: a
// failure leaves no file behind.
SavedStill saveStill(const QImage& still, const QString& folder, const QDateTime& when);

// Writes a 24-bit BMP file (completely or not at all).
bool writeBmp(const QImage& image, const QString& path);

// The list's thumbnail: the still fitted into a white square of that side.
QImage thumbnail(const QImage& still, int side);

}  // namespace lumeso::capture
