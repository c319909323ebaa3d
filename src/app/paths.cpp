/*
 * Builds the workstation's fixed file paths and picks the user folder they live under. Both
 * folders are cleaned once in the constructor, so besideProgram can compare them as plain strings.
 * Every file path is the attached-files folder plus one file name.
 */
#include "app/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace lumeso::app {

AppPaths::AppPaths(QString programFolder, QString userFolder)
    : m_programFolder(QDir::cleanPath(std::move(programFolder))), m_userFolder(QDir::cleanPath(std::move(userFolder))) {
}

QString AppPaths::attachedFolder() const { return m_userFolder + QStringLiteral("/工作站附属文件"); }

QString AppPaths::attached(const QString& fileName) const { return attachedFolder() + u'/' + fileName; }

QString AppPaths::settingsFile() const { return attached(QStringLiteral("set.dll")); }

QString AppPaths::personalTemplateFile() const { return attached(QStringLiteral("个人模板.txt")); }

QString AppPaths::logoFile() const { return attached(QStringLiteral("标志图片.bmp")); }

QString AppPaths::tempBitmap() const { return attached(QStringLiteral("临时图片.bmp")); }

QString AppPaths::tempJpeg() const { return attached(QStringLiteral("临时图片.jpg")); }

QString AppPaths::sortDatabase() const { return attached(QStringLiteral("排序库.edb")); }

QString chooseUserFolder(const QString& programFolder, const QString& dataFolder) {
    const QFileInfo program(programFolder);
    const QString real = program.canonicalFilePath();
    // canonicalFilePath resolves links, so a link into /usr still counts as a system folder. The
    // "/usr/" prefix keeps a folder such as /usrlocal out. A folder that does not exist gives an
    // empty path and fails isDir.
    const bool systemFolder = real == QStringLiteral("/usr") || real.startsWith(QStringLiteral("/usr/"));
    const bool ownFolder = program.isDir() && program.isWritable() && !systemFolder;
    // With no data folder the program folder is used even when it cannot be written.
    return ownFolder || dataFolder.isEmpty() ? programFolder : dataFolder;
}

QString userDataFolder() {
    // The folder is only named here, not created.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lumeso");
}

}  // namespace lumeso::app
