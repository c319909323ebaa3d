/*
 * Starts the workstation once per user and prepares its files before the main window opens.
 * Startup::begin first takes an exclusive flock on an empty marker file in a folder private to the
 * user. If that succeeds, it creates the attached folder. When paths.besideProgram() holds, it
 * also moves user files out of the program folder and deletes leftovers. It then writes a default
 * personal template, loads the settings and adds a desktop shortcut. The returned Startup keeps
 * the lock until it is destroyed, and finish() deletes the scratch databases. The helpers in the
 * anonymous namespace write desktop entries and read them back, so an existing shortcut to this
 * executable is recognised.
 */
#include "app/startup.h"

#include "common/file_replace.h"
#include "common/gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace lumeso::app {

namespace {

// Screens lower than this many pixels get the small layout: 768 gives small, 900 gives large.
constexpr int kLargeScreenHeight = 900;
// A desktop entry is a few hundred bytes; nothing larger is read.
constexpr qint64 kDesktopEntryReadLimit = 1 << 20;

// %1 is filled with the user id, so uid 1000 gives "qtvbrmx-1000.txt" and users sharing a folder
// get different markers.
const QString kMarkerName = QStringLiteral("qtvbrmx-%1.txt");
const QString kShortcutBaseName = QStringLiteral("Lumeso超声工作站");
const QString kShortcutSuffix = QStringLiteral(".desktop");
// The icon the package installs into the icon theme.
const QString kIconName = QStringLiteral("lumeso");
// Names tried are the base name, then " (2)" up to " (100)".
constexpr int kShortcutNameAttempts = 100;

// Only regular files are removed. Missing names and directories are skipped, and a failed removal
// is ignored.
void removeFiles(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        const QString path = folder + u'/' + name;
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
}

// Deleted from the program folder at start (when it holds the user files) and from the attached
// folder by finish().
QStringList scratchDatabaseNames() {
    return {QStringLiteral("排序库.edb"),
            QStringLiteral("排序库.edt"),
            QStringLiteral("临时库.edb"),
            QStringLiteral("临时库.edt")};
}

// Lines in brackets start a section and the others are name=text entries. defaultTemplateBytes
// encodes each line in GBK and ends it with CRLF.
QStringList defaultTemplateLines() {
    return {
        QStringLiteral("[肝脏]"),
        QStringLiteral("正常="
                       "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张"
                       "，门脉主干内径mm，胆总管内径mm。CDFI：上述脏器未探及异常血流信号。★◎◆肝未见明显异常声像。"),
        QStringLiteral("肝囊肿="
                       "肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，CDFI囊肿内无彩色血流信号"
                       "。★◎◆肝囊肿。"),
        QStringLiteral("[胆囊]"),
        QStringLiteral("正常=★◎◆"),
        QStringLiteral("胆囊结石=胆囊内见一高回声团伴声影，大小mmXmm，随体位移动。★◎◆胆囊结石。"),
        QStringLiteral("[胰腺]"),
        QStringLiteral(
            "正常="
            "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。★◎◆胰腺未见明显异常声像。"),
        QStringLiteral("胰腺未显示=胰腺因胃肠气干扰未显示。★◎◆胰腺因胃肠气干扰未显示。"),
        QStringLiteral("水肿型胰腺炎="
                       "胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见"
                       "异常回声。★◎◆水肿型胰腺炎。"),
    };
}

// Desktop entry values escape backslashes and line breaks (key-file level); the Exec
// program is quoted with its own escapes for '"', '`', '$' and '\', and '%' is doubled.
QString keyFileEscaped(const QString& text) {
    // Only backslash, newline, CR and tab are escaped; for example a\b becomes a\\b.
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses keyFileEscaped and also reads \s as a space. An unknown escape keeps the character
// after the backslash, and a lone trailing backslash is kept as is.
QString keyFileUnescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        default:
            out += next;
        }
    }
    return out;
}

// Wraps the path in double quotes and escapes the four shell-special characters, so /opt/a$b
// becomes "/opt/a\$b". Doubling % keeps launchers from reading it as a field code.
QString execQuoted(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
}

// The program an Exec command line starts: its first argument, unquoted.
QString execProgram(const QString& commandLine) {
    // Quoted: characters up to the closing quote, each backslash taking the next character
    // literally. Unquoted: the first space-separated word. For example "/opt/x 1/run" %U gives
    // /opt/x 1/run.
    const QString line = commandLine.trimmed();
    QString program;
    if (line.startsWith(u'"')) {
        for (qsizetype i = 1; i < line.size() && line.at(i) != u'"'; ++i) {
            if (line.at(i) == u'\\' && i + 1 < line.size())
                ++i;
            program += line.at(i);
        }
    } else {
        program = line.section(u' ', 0, 0);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The Exec value of the [Desktop Entry] group, empty when there is none.
QString desktopEntryExec(const QString& path) {
    // An unreadable file gives empty, which matches no executable.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines are trimmed below, so files with CRLF endings read the same.
    const QStringList lines = QString::fromUtf8(file.read(kDesktopEntryReadLimit)).split(u'\n');
    bool inEntryGroup = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A group header switches the state, so only keys inside [Desktop Entry] count, and the
        // first Exec found wins.
        if (line.startsWith(u'[')) {
            inEntryGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals > 0 skips lines that begin with '='.
        if (inEntryGroup && equals > 0 && line.left(equals).trimmed() == QStringLiteral("Exec"))
            return keyFileUnescaped(line.mid(equals + 1).trimmed());
    }
    return {};
}

QByteArray desktopEntry(const QString& executable) {
    // The Exec value is quoted and then key-file escaped, the exact reverse of desktopEntryExec
    // plus execProgram. That lets hasDesktopShortcut recognise entries written here. Path makes
    // the program start in its own folder.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Icon=%2\n"
                                        "Exec=%3\n"
                                        "Path=%4\n"
                                        "Terminal=false\n")
                             .arg(kShortcutBaseName,
                                  kIconName,
                                  keyFileEscaped(execQuoted(executable)),
                                  keyFileEscaped(QFileInfo(executable).absolutePath()));
    return text.toUtf8();
}

// The first shortcut name not yet taken on the desktop.
QString freeShortcutPath(const QString& desktopFolder) {
    for (int n = 1; n <= kShortcutNameAttempts; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        const QString path = desktopFolder + u'/' + kShortcutBaseName + suffix + kShortcutSuffix;
        if (!QFileInfo::exists(path))
            return path;
    }
    // Empty when all 100 names are taken; ensureDesktopShortcut then writes nothing.
    return {};
}

// A folder only this user can enter and write: a real folder (no link), owned by the user,
// with no access for group or others. Empty when it is; else why not.
QString whyNotPrivate(const QString& folder) {
    struct stat info {};
    // lstat judges a symbolic link itself rather than its target, so a link never counts as a
    // private folder.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return qt_error_string(errno);
    // The 077 mask covers every group and other permission bit, so any of them set fails the
    // check.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return QStringLiteral("所在文件夹不是当前用户私有的文件夹");
    return {};
}

// The session's runtime folder when it is private, else a private folder of this user in
// the temporary folder (created when missing).
QString privateMarkerFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && whyNotPrivate(runtime).isEmpty())
        return runtime;
    // mkdir's result is ignored: if the folder already exists but is not private, acquire refuses
    // through whyNotPrivate.
    const QString own = QDir::tempPath() + QStringLiteral("/lumeso-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return own;
}

}  // namespace

StartupFolders StartupFolders::ofThisProcess() {
    return {QCoreApplication::applicationFilePath(),
            privateMarkerFolder(),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            userDataFolder()};
}

int chooseLayout(bool forceSmall, int screenHeight) {
    return forceSmall || screenHeight < kLargeScreenHeight ? kSmallLayout : kLargeLayout;
}

// Another running instance gives an empty message; only an unusable marker is described.
QString StartRefusal::message() const {
    if (reason == Reason::AnotherInstance)
        return {};
    return QStringLiteral("无法打开运行标记文件“%1”（%2），超声工作站不能启动。").arg(marker, error);
}

QString InstanceLock::markerPath(const QString& markerFolder) {
    return markerFolder + u'/' + kMarkerName.arg(::getuid());
}

std::variant<InstanceLock, StartRefusal> InstanceLock::acquire(const QString& markerFolder) {
    const QString marker = markerPath(markerFolder);
    const auto unavailable = [&marker](const QString& why) {
        return StartRefusal{StartRefusal::Reason::MarkerUnavailable, marker, why};
    };
    // In a folder others can write, another user could hold this user's marker first.
    if (const QString why = whyNotPrivate(markerFolder); !why.isEmpty())
        return unavailable(why);
    // The marker stays empty, so it is never truncated; a link planted in its place is
    // not followed.
    const int fd = ::open(QFile::encodeName(marker).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // O_NOFOLLOW makes a link in the marker's place fail here instead of being opened.
    if (fd < 0)
        return unavailable(qt_error_string(errno));
    struct stat info {};
    // The opened file must be a regular file owned by this user, or the descriptor is closed and
    // start refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return unavailable(QStringLiteral("运行标记文件不属于当前用户"));
    }
    // The lock is non-blocking. EWOULDBLOCK means another process holds it, and any other error is
    // reported as an unusable marker.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const StartRefusal refusal = errno == EWOULDBLOCK
                                         ? StartRefusal{StartRefusal::Reason::AnotherInstance, marker, {}}
                                         : unavailable(qt_error_string(errno));
        ::close(fd);
        return refusal;
    }
    // The descriptor, and with it the flock, now belongs to the InstanceLock.
    return InstanceLock(fd);
}

// The source is left at -1, so only one object ever closes the descriptor.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Closing the descriptor releases the flock, letting the next instance start.
InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace startup {

void prepareAttachedFolder(const AppPaths& paths) { QDir().mkpath(paths.attachedFolder()); }

// A file is removed from the program folder only after its copy was written. An unreadable or
// failed file stays and is tried again at the next start.
void migrateUserFiles(const AppPaths& paths) {
    const QStringList names = {
        QStringLiteral("set.dll"), QStringLiteral("个人模板.txt"), QStringLiteral("标志图片.bmp")};
    for (const QString& name : names) {
        const QString source = paths.programFolder() + u'/' + name;
        if (!QFileInfo(source).isFile())
            continue;
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        file.close();
        if (files::replaceUnshared(paths.attached(name), bytes))
            QFile::remove(source);
    }
}

void removeLeftovers(const AppPaths& paths) {
    removeFiles(paths.programFolder(),
                QStringList{QStringLiteral("临时图片.bmp"), QStringLiteral("临时图片.jpg")} + scratchDatabaseNames());
}

QByteArray defaultTemplateBytes() {
    QByteArray bytes;
    for (const QString& line : defaultTemplateLines())
        bytes += gbk::encode(line) + "\r\n";
    return bytes;
}

// Written only when neither a file nor a link exists there, so an existing template is never
// overwritten.
void writeDefaultTemplate(const AppPaths& paths) {
    const QString path = paths.personalTemplateFile();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        files::replaceUnshared(path, defaultTemplateBytes());
}

// Any .desktop file whose Exec program is exactly this executable path counts, whatever its name.
bool hasDesktopShortcut(const QString& desktopFolder, const QString& executable) {
    const QDir desktop(desktopFolder);
    const QStringList entries = desktop.entryList({QStringLiteral("*.desktop")}, QDir::Files);
    for (const QString& name : entries)
        if (execProgram(desktopEntryExec(desktop.filePath(name))) == executable)
            return true;
    return false;
}

void ensureDesktopShortcut(const QString& desktopFolder, const QString& executable) {
    // Nothing happens without a desktop folder, or when a shortcut to this executable already
    // exists.
    if (desktopFolder.isEmpty() || !QFileInfo(desktopFolder).isDir() || hasDesktopShortcut(desktopFolder, executable))
        return;
    const QString path = freeShortcutPath(desktopFolder);
    if (path.isEmpty() || !files::replaceUnshared(path, desktopEntry(executable)))
        return;
    // Adds execute permission to the new file; a failure here is ignored.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

void removeScratchDatabases(const AppPaths& paths) { removeFiles(paths.attachedFolder(), scratchDatabaseNames()); }

}  // namespace startup

Startup::Startup(InstanceLock lock, AppPaths paths, Settings settings)
    : m_lock(std::move(lock)), m_paths(std::move(paths)), m_settings(std::move(settings)) {}

// The lock comes first, so a refused start touches no files. Settings are loaded only after
// migration and the default template.
std::variant<Startup, StartRefusal> Startup::begin(const StartupFolders& folders) {
    std::variant<InstanceLock, StartRefusal> lock = InstanceLock::acquire(folders.markerFolder);
    // The returned refusal has nothing open to close.
    if (auto* refusal = std::get_if<StartRefusal>(&lock))
        return *refusal;
    const QString programFolder = QFileInfo(folders.executable).absolutePath();
    AppPaths paths(programFolder, chooseUserFolder(programFolder, folders.dataFolder));
    startup::prepareAttachedFolder(paths);
    if (paths.besideProgram()) {
        startup::migrateUserFiles(paths);
        startup::removeLeftovers(paths);
    }
    startup::writeDefaultTemplate(paths);
    Settings settings = Settings::load(paths.settingsFile());
    startup::ensureDesktopShortcut(folders.desktopFolder, folders.executable);
    // The lock moves into Startup and is held until that object is destroyed.
    return Startup(std::move(std::get<InstanceLock>(lock)), std::move(paths), std::move(settings));
}

int Startup::layout(int screenHeight) const { return chooseLayout(m_settings.forcesSmallLayout(), screenHeight); }

// Call once when the workstation closes; missing scratch files are skipped.
void Startup::finish() { startup::removeScratchDatabases(m_paths); }

}  // namespace lumeso::app
