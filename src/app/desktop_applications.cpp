/*
 * Finds the desktop applications that can open a MIME type and builds the command line that opens
 * a file with one of them. readGroup parses one bracketed group of an INI-like file into a key
 * hash; both the entry scan and defaultIds use it. execWords splits Exec lines, both when
 * installed checks the program and when commandFor substitutes the file. Folders are taken in the
 * order DesktopFolders lists them, so an earlier folder wins on a duplicate id and on default
 * rank. Nothing is cached, and every call reads the files again.
 */
#include "app/desktop_applications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace lumeso::app {

namespace {

using Group = QHash<QString, QString>;

// The keys of one group of an INI-like desktop file ("[Desktop Entry]", "[Default
// Applications]"), UTF-8.
Group readGroup(const QString& path, const QString& group) {
    Group keys;
    QFile file(path);
    // A missing or unreadable file gives an empty hash, so an absent mimeapps.list or entry simply
    // adds nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inside = false;
    const QString header = u'[' + group + u']';
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Only lines after the exact header and before the next header count. A group that
            // appears again later is read again, and a repeated key keeps its last value because
            // QHash::insert replaces it.
            inside = line == header;
            continue;
        }
        // Lines are trimmed first, so indented comments are skipped too. equals > 0 drops lines
        // with no '=' and lines with an empty key.
        const qsizetype equals = line.indexOf(u'=');
        if (inside && equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// "image/png;image/jpeg;" gives two types, because SkipEmptyParts drops the empty piece after the
// trailing semicolon.
QStringList listValue(const QString& value) { return value.split(u';', Qt::SkipEmptyParts); }

QString localisedName(const Group& entry) {
    // Tries Name[zh_CN], then Name[zh], then Name, and takes the first non-empty one. The result
    // is empty when the entry has none.
    const QString country = QLocale().name();  // zh_CN
    for (const QString& key : {QStringLiteral("Name[%1]").arg(country),
                               QStringLiteral("Name[%1]").arg(country.section(u'_', 0, 0)),
                               QStringLiteral("Name")})
        if (const QString name = entry.value(key); !name.isEmpty())
            return name;
    return {};
}

// The Exec line split into words: double quotes group, a backslash escapes inside them.
QStringList execWords(const QString& exec) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // The escape works only inside quotes and only when a character follows. A trailing
        // backslash is kept as it is, and outside quotes a backslash is an ordinary character.
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            // Setting inWord at a quote makes "" produce an empty word instead of nothing.
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

bool installed(const QString& exec) {
    const QStringList words = execWords(exec);
    if (words.isEmpty())
        return false;
    const QString& program = words.first();
    // A program given with a slash must be an executable file at that path; a bare name must be
    // found on PATH. An empty Exec line counts as not installed.
    return program.contains(u'/') ? QFileInfo(program).isExecutable()
                                  : !QStandardPaths::findExecutable(program).isEmpty();
}

// The default entry ids for the type, in the order the configuration folders rank them.
QStringList defaultIds(const QString& mimeType, const DesktopFolders& folders) {
    QStringList ids;
    QStringList files;
    // Configuration files come first, then each data folder's applications/mimeapps.list. The
    // lists are joined, so indexOf later finds an id at its first, highest-ranked place.
    for (const QString& folder : folders.configFolders)
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : folders.dataFolders)
        files << folder + QStringLiteral("/applications/mimeapps.list");
    for (const QString& file : files)
        ids << listValue(readGroup(file, QStringLiteral("Default Applications")).value(mimeType));
    return ids;
}

}  // namespace

DesktopFolders DesktopFolders::ofThisUser() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = QDir::homePath();
    const auto folders =
        [&](const char* single, const QString& singleDefault, const char* list, const QString& listDefault) {
            // An unset variable takes its default. The single folder always comes first, ahead of
            // the colon-separated list.
            QStringList result{environment.value(QString::fromLatin1(single), singleDefault)};
            result << environment.value(QString::fromLatin1(list), listDefault).split(u':', Qt::SkipEmptyParts);
            return result;
        };
    return {
        folders("XDG_DATA_HOME",
                home + QStringLiteral("/.local/share"),
                "XDG_DATA_DIRS",
                QStringLiteral("/usr/local/share:/usr/share")),
        folders("XDG_CONFIG_HOME", home + QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"))};
}

QList<DesktopApplication> applicationsFor(const QString& mimeType, const DesktopFolders& folders) {
    QList<DesktopApplication> found;
    QSet<QString> seen;
    for (const QString& folder : folders.dataFolders) {
        const QDir applications(folder + QStringLiteral("/applications"));
        // Only plain files directly in applications/ are read, in file-name order; subfolders are
        // not searched.
        for (const QString& id : applications.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (seen.contains(id))
                continue;
            // The id is marked as seen before the checks below. An entry that is Hidden, not shown
            // or not for this type therefore still hides a same-named entry in a later folder.
            seen.insert(id);
            const Group entry = readGroup(applications.filePath(id), QStringLiteral("Desktop Entry"));
            const QString exec = entry.value(QStringLiteral("Exec"));
            if (entry.value(QStringLiteral("Type")) != QStringLiteral("Application")
                || entry.value(QStringLiteral("NoDisplay")) == QStringLiteral("true")
                || entry.value(QStringLiteral("Hidden")) == QStringLiteral("true")
                || !listValue(entry.value(QStringLiteral("MimeType"))).contains(mimeType) || !installed(exec))
                continue;
            found.append({id, localisedName(entry), exec});
        }
    }
    const QStringList defaults = defaultIds(mimeType, folders);
    const auto rank = [&defaults](const DesktopApplication& application) {
        const qsizetype position = defaults.indexOf(application.id);
        // Applications not among the defaults all get defaults.size(), so they sort after every
        // default. Example: with defaults [b.desktop, a.desktop], b ranks 0, a ranks 1 and every
        // other entry ranks 2.
        return position < 0 ? defaults.size() : position;
    };
    // Equal ranks are ordered by locale-aware name. stable_sort keeps the folder and file-name
    // order for equal names.
    std::stable_sort(found.begin(), found.end(), [&rank](const DesktopApplication& a, const DesktopApplication& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.name.localeAwareCompare(b.name) < 0;
    });
    return found;
}

// Example: Exec "eog %U" with /x.png gives eog /x.png, and Exec "gimp" gives gimp /x.png. Every
// field-code word adds the file again, and only whole words are taken as field codes.
QStringList commandFor(const DesktopApplication& application, const QString& file) {
    QStringList command;
    bool fileGiven = false;
    for (const QString& word : execWords(application.exec)) {
        if (word == QStringLiteral("%f") || word == QStringLiteral("%F") || word == QStringLiteral("%u")
            || word == QStringLiteral("%U")) {
            command << file;
            fileGiven = true;
        } else if (word.size() == 2 && word.startsWith(u'%')) {
            continue;  // %i, %c, %k and the deprecated codes
        } else {
            command << QString(word).replace(QStringLiteral("%%"), QStringLiteral("%"));
        }
    }
    // An Exec line with no words, or only dropped field codes, gives an empty command rather than
    // the file on its own.
    if (command.isEmpty())
        return {};
    if (!fileGiven)
        command << file;
    return command;
}

}  // namespace lumeso::app
