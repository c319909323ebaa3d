#pragma once

#include "app/paths.h"
#include "app/settings.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace lumeso::app {

// Where start-up looks: the running executable, the private folder of this user holding
// the single-instance marker, the desktop receiving the shortcut and the user's data folder
// that holds the user files when the program folder cannot (chooseUserFolder). Tests pass
// their own.
struct StartupFolders {
    QString executable;
    QString markerFolder;
    QString desktopFolder;
    QString dataFolder;

    // This process's executable, the session's runtime folder ($XDG_RUNTIME_DIR) or else
    // the folder "lumeso-<user id>" of mode 0700 in the temporary folder, the user's desktop
    // folder and userDataFolder(). Needs a QCoreApplication.
    static StartupFolders ofThisProcess();
};

// The main window layout numbers.
inline constexpr int kSmallLayout = 1;
inline constexpr int kLargeLayout = 2;

// Small when forced by `zxsxjm` or when the screen is lower than 900 pixels, else large.
int chooseLayout(bool forceSmall, int screenHeight);

// Why the program does not start.
struct StartRefusal {
    enum class Reason {
        AnotherInstance,    // this user runs the workstation already: end silently
        MarkerUnavailable,  // the marker file cannot be opened or locked
    };
    Reason reason = Reason::AnotherInstance;
    QString marker;  // the marker file
    QString error;   // the system's words, for MarkerUnavailable

    // What to tell the user; empty when nothing is to be said.
    QString message() const;
};

// Holds an exclusive lock on the user's marker file `qtvbrmx-<user id>.txt` for as long as
// it lives. The marker folder must be the user's own, closed to everyone else, and the
// marker the user's own file, so that no other user can take the lock first.
class InstanceLock {
public:
    static std::variant<InstanceLock, StartRefusal> acquire(const QString& markerFolder);
    // The marker file of this user in markerFolder.
    static QString markerPath(const QString& markerFolder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// The start-up steps, each silent on failure and never damaging what is on disk.
namespace startup {

// Creates the attached-files folder when it does not exist.
void prepareAttachedFolder(const AppPaths& paths);
// Moves set.dll, 个人模板.txt and 标志图片.bmp from the program folder into the
// attached-files folder, replacing files there; a file is removed only once its copy is safe.
void migrateUserFiles(const AppPaths& paths);
// Deletes scratch files older installations left in the program folder.
void removeLeftovers(const AppPaths& paths);
// The built-in personal template: 742 bytes, GBK, CR LF.
QByteArray defaultTemplateBytes();
// Writes the built-in template when the attached-files folder has none; never overwrites.
void writeDefaultTemplate(const AppPaths& paths);
// True when a .desktop file in desktopFolder launches exactly this executable (the Exec
// program compared as text, letter case included).
bool hasDesktopShortcut(const QString& desktopFolder, const QString& executable);
// Creates "Lumeso超声工作站.desktop" (or a numbered name when that one is taken by another
// shortcut), showing the installed icon, unless a shortcut to the executable exists.
void ensureDesktopShortcut(const QString& desktopFolder, const QString& executable);
// Deletes the scratch databases of the attached-files folder (at exit).
void removeScratchDatabases(const AppPaths& paths);

}  // namespace startup

// The program's start: single instance, folders, migration, leftovers, default template,
// settings and desktop shortcut, in that order. Migration and leftovers concern only user
// files beside the executable, so they run only while the user folder is the program folder. The GUI's main() calls
// begin(); on a refusal it shows the refusal's message, if any, and returns 0. After the main window is destroyed it
// calls finish().
class Startup {
public:
    static std::variant<Startup, StartRefusal> begin(const StartupFolders& folders);

    const AppPaths& paths() const { return m_paths; }
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // kSmallLayout or kLargeLayout for a screen of this height.
    int layout(int screenHeight) const;

    // Exit clean-up: removes the scratch databases. The instance lock is released when the
    // Startup object goes away.
    void finish();

private:
    Startup(InstanceLock lock, AppPaths paths, Settings settings);

    InstanceLock m_lock;
    AppPaths m_paths;
    Settings m_settings;
};

}  // namespace lumeso::app
