#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <utility>

// The medical logo pictures: the built-in one and a file of the user's own.
namespace lumeso::report {

constexpr int kBuiltInLogoSize = 106;

// The built-in logo, a square picture drawn by the program.
QImage builtInLogo();

// A BMP, JPEG or GIF picture recognised by its content, whatever the file is called; a null
// image for anything else (such a logo is simply not drawn).
QImage logoFromBytes(const QByteArray& bytes);
QImage logoFromFile(const QString& path);

// The logo picture in memory: the built-in one, the own logo file's, or none. The own logo
// file holds the bytes of whatever picture the user chose, under one fixed name.
class LogoPicture {
public:
    explicit LogoPicture(QString customFile) : m_customFile(std::move(customFile)) {}

    const QString& customFile() const { return m_customFile; }
    bool hasCustomFile() const;

    void loadBuiltIn() { m_picture = builtInLogo(); }
    void loadCustom() { m_picture = logoFromFile(m_customFile); }
    void release() { m_picture = QImage(); }
    const QImage& picture() const { return m_picture; }

    // Replaces the own logo file by the chosen file's bytes, unconverted; false when the
    // chosen file cannot be read or the copy cannot be written (the old file then stays).
    bool adoptCustomFile(const QString& chosen) const;

private:
    QString m_customFile;
    QImage m_picture;
};

}  // namespace lumeso::report
