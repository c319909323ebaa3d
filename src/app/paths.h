#pragma once

#include <QString>

namespace lumeso::app {

// The fixed files of the workstation. User files and scratch files live in the attached-files
// folder of the user folder: the program folder (the folder of the executable) when this user
// may write there, as in a build or a portable copy, else the user's own data folder.
class AppPaths {
public:
    AppPaths(QString programFolder, QString userFolder);

    const QString& programFolder() const { return m_programFolder; }
    const QString& userFolder() const { return m_userFolder; }
    // True when the user files live beside the executable.
    bool besideProgram() const { return m_programFolder == m_userFolder; }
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
    QString m_userFolder;
};

// The user folder for a program folder: the program folder itself when this user may write
// to it and it lies outside /usr (installed programs never write there, even run by root);
// otherwise dataFolder (the program folder again when there is none).
QString chooseUserFolder(const QString& programFolder, const QString& dataFolder);

// lumeso in the user's data folder ($XDG_DATA_HOME, normally ~/.local/share).
QString userDataFolder();

}  // namespace lumeso::app
