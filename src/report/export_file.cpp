#include "report/export_file.h"

#include "common/gbk.h"
#include "records/jpeg.h"
#include "report/painter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumeso::report {

namespace {

// Room left for the number and the extension inside the 255 bytes of a file name.
constexpr qsizetype kMaxStemBytes = 200;

bool forbiddenInFileName(QChar c) { return c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c); }

// Taken when nothing is there, not even a dangling link that a write would follow.
bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString safeFileStem(const QString& name) {
    QString stem;
    for (QChar c : text::removeSpaces(name))
        stem.append(forbiddenInFileName(c) ? QChar(u'_') : c);
    while (stem.toUtf8().size() > kMaxStemBytes)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    return stem;
}

QString nextFreeFile(const QString& folder, const QString& name, const QString& extension) {
    const QDir dir(folder);
    const QString stem = safeFileStem(name);
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(stem + QString::number(n) + extension);
        if (!nameTaken(path))
            return path;
    }
}

QString writeToFreeFile(const QString& folder, const QString& name, const QString& extension, const QByteArray& bytes) {
    // Another program may take the name between the probe and the write: probe again then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = nextFreeFile(folder, name, extension);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (nameTaken(path))
                continue;
            return {};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return {};
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            file.remove();
            return {};
        }
        return path;
    }
    return {};
}

QString exportImage(const QString& folder, const ReportData& data) {
    const QByteArray jpeg = records::jpeg::encode(renderImage(data), 100);
    return jpeg.isEmpty() ? QString() : writeToFreeFile(folder, data.name, QStringLiteral(".jpg"), jpeg);
}

QString exportPdf(const QString& folder, const ReportData& data) {
    const QByteArray pdf = renderPdf(data);
    return pdf.isEmpty() ? QString() : writeToFreeFile(folder, data.name, QStringLiteral(".pdf"), pdf);
}

}  // namespace lumeso::report
