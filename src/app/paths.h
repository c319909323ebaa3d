#pragma once

#include <QString>

namespace lumeso::app {

// The fixed files of the workstation, all built from the program folder (the folder of the
// executable). User files and scratch files live in the attached-files folder beside it.
class AppPaths {
public:
    explicit AppPaths(QString programFolder);

    const QString& programFolder() const { return m_programFolder; }
    QString attachedFolder() const;        // 工作站附属文件
    QString settingsFile() const;          // set.dll
    QString personalTemplateFile() const;  // 个人模板.txt
    QString logoFile() const;              // 标志图片.bmp
    QString tempBitmap() const;            // 临时图片.bmp
    QString tempJpeg() const;              // 临时图片.jpg
    QString sortDatabase() const;          // 排序库.edb, used while a database is upgraded

    // A file of the attached-files folder.
    QString attached(const QString& fileName) const;

private:
    QString m_programFolder;
};

}  // namespace lumeso::app
