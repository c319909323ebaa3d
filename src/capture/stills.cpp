/*
 * Manages stills on disk: the folder path under the desktop, creating the folder with its GBK
 * note, naming each still by its capture time, and writing BMPs through QSaveFile. saveStill
 * combines these steps and reports failures as user messages in its result. stillItemText turns a
 * saved path back into the list's label.
 */
#include "capture/stills.h"

#include "capture/capture_texts.h"
#include "capture/diagnosis_images.h"
#include "common/gbk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace lumeso::capture {

namespace {

bool writeAtOnce(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A short write counts as failure, and commit only replaces the target once everything has
    // been written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString stillFolder(const QString& desktop) { return QDir(desktop).filePath(texts::kStillFolderName); }

QString desktopStillFolder() { return stillFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)); }

QByteArray readmeBytes() { return gbk::encode(texts::kReadme); }

QString stillFileName(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    // Two stills taken in the same second get the same name; the later one replaces the file, and
    // the path is listed twice.
    return QStringLiteral("%1-%2-%3 %4-%5-%6.bmp")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString stillItemText(const QString& path) {
    const qsizetype blank = path.lastIndexOf(QLatin1Char(' '));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Empty when there is no blank or the last dot comes before it. Otherwise the blank is kept:
    // "…/2024-3-5 9-7-2.bmp" gives " 9-7-2".
    if (blank < 0 || dot < blank)
        return {};
    return path.mid(blank, dot - blank);
}

bool writeBmp(const QImage& image, const QString& path) {
    QSaveFile file(path);
    // The conversion makes the BMP 24-bit whatever the source format.
    return file.open(QIODevice::WriteOnly) && image.convertToFormat(QImage::Format_RGB888).save(&file, "BMP")
           && file.commit();
}

SavedStill saveStill(const QImage& still, const QString& folder, const QDateTime& when) {
    QDir dir(folder);
    if (!dir.exists()) {
        // mkpath also creates any missing parent directories.
        if (!QDir().mkpath(folder))
            return {{}, QStringLiteral("无法建立图片文件夹：%1").arg(QDir::toNativeSeparators(folder))};
        // The note is a courtesy; a folder without it still takes the stills.
        writeAtOnce(dir.filePath(texts::kReadmeName), readmeBytes());
    }
    const QString path = dir.filePath(stillFileName(when));
    if (!writeBmp(still, path))
        return {{}, QStringLiteral("无法保存图片：%1").arg(QDir::toNativeSeparators(path))};
    return {path, {}};
}

QImage thumbnail(const QImage& still, int side) { return fitImage(still, QSize(side, side)); }

}  // namespace lumeso::capture
