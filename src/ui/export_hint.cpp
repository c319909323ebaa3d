/*
 * Builds the hint shown after an export: a file in the desktop folder gets the desktop text and
 * its name, any other file the plain text and its full native path.
 */
#include "ui/export_hint.h"

#include "ui/window_texts.h"

#include <QDir>
#include <QFileInfo>

namespace lumeso::ui {

QString exportedHint(const QString& path, const QString& desktopFolder) {
    const QFileInfo file(path);
    if (file.absoluteDir() == QDir(desktopFolder))
        return texts::kExportedToDesktop + file.fileName();
    return texts::kExportedTo + QDir::toNativeSeparators(file.absoluteFilePath());
}

}  // namespace lumeso::ui
