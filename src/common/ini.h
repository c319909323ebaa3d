#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

// INI files as the settings file and the personal template file use them: GBK text with
// CR LF line ends, section and key names compared without regard to letter case, a new key
// appended at the end of its section, a new section at the end of the file. A missing file
// reads as defaults and is created by the first write. Reading also takes LF and a lone CR
// as line ends and skips a UTF-8 byte-order mark. Every write holds the file's write lock
// from reading to replacing the whole file atomically (files::replace), so concurrent
// writers lose nothing and a crash never leaves half a file behind.
namespace lumeso::ini {

class Document;

// One reading of a file, for callers that look up many keys at once: the file is read and
// parsed once, and the lookups answer exactly as the functions below do.
class Snapshot {
public:
    static Snapshot read(const QString& file);

    // The stored value (at most 10,239 GBK bytes of it, never half a character), or
    // defaultValue without its trailing spaces when the section or the key is missing.
    // Spaces and control characters around names and values are not part of them; one pair
    // of double quotes around the whole value is removed; the first of two equal sections or
    // keys counts; a line without "=" is no key.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The same, empty when the section or the key is missing.
    std::optional<QString> find(const QString& section, const QString& key) const;
    // See keyNames() and sectionNames() below.
    QStringList keyNames(const QString& section) const;
    QStringList sectionNames() const;

private:
    explicit Snapshot(std::shared_ptr<const Document> doc) : m_doc(std::move(doc)) {}

    std::shared_ptr<const Document> m_doc;
};

// Snapshot::read(file).value(section, key, defaultValue).
QString readValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue = {});

// Creates file, section or key as needed; false when the file could not be written, or when
// a name or the value holds a line break or zero character, or a key holds "=" or starts
// with "[" (it would not read back as written). The file is then left as it was.
bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value);

// Remove the key from every section of that name, or every section of that name with all
// its lines. True when nothing of that name is left (a missing file stays missing); false
// when the file could not be read or written, or a name is empty.
bool deleteKey(const QString& file, const QString& section, const QString& key);
bool deleteSection(const QString& file, const QString& section);

// The key names of a section in file order, empty names skipped, as many as fit into a
// 255-byte buffer with one zero byte after each name.
QStringList keyNames(const QString& file, const QString& section);

// The section names of file in file order, within the same 255-byte listing limit.
QStringList sectionNames(const QString& file);

// Follows every name of a packed list (GBK bytes A1 EC).
inline constexpr QChar kListSeparator{u'§'};

// Lists of names packed into one value: every name followed by "§", the last one too.
QString packList(const QStringList& names);
// Splits at each "§" and drops the empty piece after the last one; an empty piece between
// two separators stays as an empty name.
QStringList unpackList(const QString& packed);

}  // namespace lumeso::ini
