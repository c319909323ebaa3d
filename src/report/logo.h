#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The medical logo pictures: the built-in one and a file of the user's own.
namespace lumeso::report {

constexpr int kBuiltInLogoSize = 106;

// The built-in logo, a square picture drawn by the program.
QImage builtInLogo();

// A BMP, JPEG or GIF picture recognised by its content, whatever the file is called; a null
// image for anything else (such a logo is simply not drawn).
QImage logoFromBytes(const QByteArray& bytes);
QImage logoFromFile(const QString& path);

}  // namespace lumeso::report
