#pragma once

#include <QString>
#include <QStringList>

// INI files as the settings file and the personal template file use them: GBK text with
// CR LF line ends, section and key names compared without regard to letter case, a new key
// appended at the end of its section, a new section at the end of the file. A missing file
// reads as defaults and is created by the first write. Every write replaces the whole file
// atomically, so a crash never leaves half a file behind.
namespace lumeso::ini {

// The stored value (at most 10,239 GBK bytes of it, never half a character), or
// defaultValue when the file, the section or the key is missing. Spaces and control
// characters around names and values are not part of them; the first of two equal
// sections or keys counts; a line without "=" is no key.
QString readValue(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue = {});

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
