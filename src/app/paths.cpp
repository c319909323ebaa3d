#include "app/paths.h"

#include <QDir>

#include <utility>

namespace lumeso::app {

AppPaths::AppPaths(QString programFolder) : m_programFolder(QDir::cleanPath(std::move(programFolder))) {}

QString AppPaths::attachedFolder() const { return m_programFolder + QStringLiteral("/工作站附属文件"); }

QString AppPaths::attached(const QString& fileName) const { return attachedFolder() + u'/' + fileName; }

QString AppPaths::settingsFile() const { return attached(QStringLiteral("set.dll")); }

QString AppPaths::personalTemplateFile() const { return attached(QStringLiteral("个人模板.txt")); }

QString AppPaths::logoFile() const { return attached(QStringLiteral("标志图片.bmp")); }

QString AppPaths::tempBitmap() const { return attached(QStringLiteral("临时图片.bmp")); }

QString AppPaths::tempJpeg() const { return attached(QStringLiteral("临时图片.jpg")); }

QString AppPaths::sortDatabase() const { return attached(QStringLiteral("排序库.edb")); }

}  // namespace lumeso::app
