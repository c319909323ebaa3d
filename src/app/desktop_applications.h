#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The desktop's applications for a kind of file, read from the installed .desktop entries
// and the users' and system's default choices (mimeapps.list), as file managers offer them.
namespace lumeso::app {

struct DesktopApplication {
    QString id;    // the entry's file name, e.g. "org.gnome.eog.desktop"
    QString name;  // Name[zh_CN], else Name
    QString exec;  // the Exec line as written, field codes included
};

// The folders a desktop looks in: data folders holding "applications/", configuration
// folders holding "mimeapps.list", most important first.
struct DesktopFolders {
    QStringList dataFolders;
    QStringList configFolders;

    // XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME and XDG_CONFIG_DIRS with their defaults.
    static DesktopFolders ofThisUser();
};

// The applications whose entry lists the MIME type, shown and runnable (hidden entries,
// entries not shown and programs not installed are left out), the default one first, then
// by name. An entry found in an earlier folder hides one of the same id in a later folder.
QList<DesktopApplication> applicationsFor(const QString& mimeType, const DesktopFolders& folders);

// The program and its arguments that open the file: the Exec line split as the desktop
// entry rules quote it, %f %F %u %U standing for the file (appended when none is given),
// other field codes dropped. Empty when the line names no program.
QStringList commandFor(const DesktopApplication& application, const QString& file);

}  // namespace lumeso::app
