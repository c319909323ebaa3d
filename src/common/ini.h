#pragma once

#include <QList>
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

// A section with its key names, as the file holds them.
struct SectionOutline {
    QString name;
    QStringList keys;
};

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
    // Hand-edited files may hold several sections, or keys in a section, of one name: the
    // keyCopy-th key of that name (0 the first) in the sectionCopy-th section of that name.
    std::optional<QString> find(const QString& section, qsizetype sectionCopy, const QString& key,
                                qsizetype keyCopy) const;
    // See keyNames() and sectionNames() below.
    QStringList keyNames(const QString& section) const;
    QStringList sectionNames() const;
    // Every section in file order with its own key names (empty names skipped): sections
    // of the same name each with theirs. One pass over the file, however many sections.
    QList<SectionOutline> outline() const;

private:
    explicit Snapshot(std::shared_ptr<const Document> doc) : m_doc(std::move(doc)) {}

    std::shared_ptr<const Document> m_doc;
};

// Snapshot::read(file).value(section, key, defaultValue).
QString readValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue = {});

// Creates file, section or key as needed; false when the file could not be written, or when
// a name or the value holds a line break or zero character or a character GBK cannot hold,
// or a key holds "=" or starts with "[" (it would not read back as written). The file is
// then left as it was.
bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value);

// Remove the key from every section of that name, or every section of that name with all
// its lines. True when nothing of that name is left (a missing file stays missing); false
// when the file could not be read or written, or a name is empty.
bool deleteKey(const QString& file, const QString& section, const QString& key);
bool deleteSection(const QString& file, const QString& section);

// Only the given copy of a repeated section, or of a repeated key (see Snapshot::find):
// true when it was removed or is not there (the file is then left as it was); false when
// the file could not be read or written, or a name is empty.
bool deleteSectionCopy(const QString& file, const QString& section, qsizetype copy);
bool deleteKeyCopy(const QString& file, const QString& section, qsizetype sectionCopy, const QString& key,
                   qsizetype keyCopy);

// The key names of the (first) section in file order, empty names skipped. Every name is
// listed, however many there are.
QStringList keyNames(const QString& file, const QString& section);

// The section names of file in file order, empty names skipped.
QStringList sectionNames(const QString& file);

// Follows every name of a packed list (GBK bytes A1 EC).
inline constexpr QChar kListSeparator{u'§'};

// Lists of names packed into one value: every name followed by "§", the last one too.
QString packList(const QStringList& names);
// Splits at each "§" and drops the empty piece after the last one; an empty piece between
// two separators stays as an empty name.
QStringList unpackList(const QString& packed);

}  // namespace lumeso::ini
