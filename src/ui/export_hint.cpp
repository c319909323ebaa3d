#include "ui/export_hint.h"

#include <QDir>
#include <QFileInfo>

namespace lumeso::ui {

QString exportedHint(const QString& path, const QString& desktopFolder) {
    const QFileInfo file(path);
    if (file.absoluteDir() == QDir(desktopFolder))
        return QStringLiteral("已导出到桌面：") + file.fileName();
    return QStringLiteral("已导出到：") + QDir::toNativeSeparators(file.absoluteFilePath());
}

}  // namespace lumeso::ui
