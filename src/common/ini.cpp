#include "common/ini.h"

#include "common/file_replace.h"
#include "common/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace lumeso::ini {

namespace {

// A value is read through a buffer of this many bytes, the last one taken by the zero byte.
constexpr qsizetype kValueBufferBytes = 10240;

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// An editor may put this before the first line; it belongs to no line.
const QByteArray kUtf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Spaces and control characters around names and values are not part of them.
bool isBlank(QChar c) { return c.unicode() <= 0x20; }

QString trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString withoutTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// One pair of double quotes around the whole value is not part of it.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What one line of the file means. Lines that are neither a section header nor hold an
// equals sign are kept as they are but never seen as keys.
struct LineMeaning {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

LineMeaning interpret(const QString& text) {
    const QString line = trimmed(text);
    LineMeaning meaning;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.lastIndexOf(u']');
        if (close > 0) {
            meaning.kind = LineMeaning::Kind::Section;
            meaning.name = trimmed(QStringView(line).mid(1, close - 1));
            return meaning;
        }
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return meaning;
    meaning.kind = LineMeaning::Kind::Key;
    meaning.name = trimmed(QStringView(line).left(equals));
    // The value is handed out as a zero-terminated string: nothing after a zero byte is seen.
    QString value = trimmed(QStringView(line).mid(equals + 1));
    const qsizetype zero = value.indexOf(QChar(0));
    if (zero >= 0)
        value.truncate(zero);
    meaning.value = value;
    return meaning;
}

struct Line {
    QByteArray raw;     // without its line end
    QByteArray ending;  // "\r\n", "\n", "\r" or empty for an unterminated last line
    LineMeaning meaning;
};

// The line end starting at bytes[at] ("\r\n", "\n" or "\r"), empty at the end of bytes.
QByteArray lineEndAt(const QByteArray& bytes, qsizetype at) {
    if (at >= bytes.size())
        return {};
    if (bytes.at(at) == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
        return kLineEnd;
    return bytes.mid(at, 1);
}

// One section's lines: the header at `header`, its body up to (not including) `end`.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};

bool breaksLine(const QString& text) { return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0)); }

// A name written into the file must read back as the same name: no line breaks, and a key
// can neither hold "=" nor look like a section header.
bool isWritableSection(const QString& section) { return !section.isEmpty() && !breaksLine(section); }

bool isWritableKey(const QString& key) {
    return !key.isEmpty() && !breaksLine(key) && !key.contains(u'=') && !key.startsWith(u'[');
}

}  // namespace

// The file as a list of lines. Lines that an operation does not touch are written back
// byte for byte, so damaged or foreign content survives every edit.
class Document {
public:
    // A missing or unreadable file reads as empty.
    static Document load(const QString& file) { return loadForEdit(file).value_or(Document()); }

    // Empty when the file exists but cannot be read: writing it would lose its content.
    static std::optional<Document> loadForEdit(const QString& file) {
        Document doc;
        if (file.isEmpty())
            return std::nullopt;
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink())
            return doc;
        const std::optional<QByteArray> content = files::readRegularFile(file, files::kMaxTextFileBytes);
        if (!content)
            return std::nullopt;
        const QByteArray& bytes = *content;
        QStringDecoder decoder("GBK");
        qsizetype start = 0;
        if (bytes.startsWith(kUtf8ByteOrderMark)) {
            doc.m_byteOrderMark = kUtf8ByteOrderMark;
            start = kUtf8ByteOrderMark.size();
        }
        while (start < bytes.size()) {
            qsizetype stop = start;
            while (stop < bytes.size() && bytes.at(stop) != '\r' && bytes.at(stop) != '\n')
                ++stop;
            Line line;
            line.raw = bytes.mid(start, stop - start);
            line.ending = lineEndAt(bytes, stop);
            // One decoder for the whole file: opening one per line would cost more than
            // the parse of a large file. Each line starts afresh.
            decoder.resetState();
            line.meaning = interpret(decoder.decode(line.raw));
            start = stop + line.ending.size();
            doc.m_lines.append(std::move(line));
        }
        return doc;
    }

    QByteArray bytes() const {
        QByteArray out = m_byteOrderMark;
        for (const Line& line : m_lines)
            out += line.raw + line.ending;
        return out;
    }

    QList<SectionRange> sections(const QString& name) const {
        QList<SectionRange> found;
        for (const SectionRange& range : allSections())
            if (sameName(m_lines.at(range.header).meaning.name, name))
                found.append(range);
        return found;
    }

    QList<SectionRange> allSections() const {
        QList<SectionRange> ranges;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).meaning.kind != LineMeaning::Kind::Section)
                continue;
            if (!ranges.isEmpty())
                ranges.last().end = i;
            ranges.append({i, m_lines.size()});
        }
        return ranges;
    }

    std::optional<SectionRange> firstSection(const QString& name) const {
        const QList<SectionRange> found = sections(name);
        if (found.isEmpty())
            return std::nullopt;
        return found.first();
    }

    // Indexes of the key lines of a section, in file order.
    QList<qsizetype> keyLines(SectionRange range) const {
        QList<qsizetype> keys;
        for (qsizetype i = range.header + 1; i < range.end; ++i)
            if (m_lines.at(i).meaning.kind == LineMeaning::Kind::Key)
                keys.append(i);
        return keys;
    }

    std::optional<qsizetype> findKey(SectionRange range, const QString& key) const {
        for (qsizetype i : keyLines(range))
            if (sameName(m_lines.at(i).meaning.name, key))
                return i;
        return std::nullopt;
    }

    // The key names of a section in file order, empty names skipped.
    QStringList keyNames(SectionRange range) const {
        QStringList names;
        for (qsizetype i : keyLines(range))
            if (const QString& name = m_lines.at(i).meaning.name; !name.isEmpty())
                names.append(name);
        return names;
    }

    // The copy-th section of that name (0 the first), when there is one.
    std::optional<SectionRange> nthSection(const QString& name, qsizetype copy) const {
        if (name.isEmpty())
            return std::nullopt;
        const QList<SectionRange> found = sections(name);
        if (copy < 0 || copy >= found.size())
            return std::nullopt;
        return found.at(copy);
    }

    // The line of the keyCopy-th key named key in the sectionCopy-th section named section.
    std::optional<qsizetype> nthKey(const QString& section, qsizetype sectionCopy, const QString& key,
                                    qsizetype keyCopy) const {
        const auto range = nthSection(section, sectionCopy);
        if (!range || key.isEmpty())
            return std::nullopt;
        qsizetype seen = 0;
        for (qsizetype i : keyLines(*range))
            if (sameName(m_lines.at(i).meaning.name, key) && seen++ == keyCopy)
                return i;
        return std::nullopt;
    }

    const Line& line(qsizetype index) const { return m_lines.at(index); }

    void setKeyLine(qsizetype index, const QString& key, const QString& value) {
        m_lines[index] = makeLine(key + u'=' + value, m_lines.at(index).ending);
    }

    // Appends after the last non-blank line of the section, so blank lines that separate
    // it from the next section stay where they are.
    void appendKey(SectionRange range, const QString& key, const QString& value) {
        qsizetype after = range.end - 1;
        while (after > range.header && m_lines.at(after).raw.trimmed().isEmpty())
            --after;
        insertLine(after + 1, makeLine(key + u'=' + value, kLineEnd));
    }

    void appendSection(const QString& section, const QString& key, const QString& value) {
        insertLine(m_lines.size(), makeLine(u'[' + section + u']', kLineEnd));
        insertLine(m_lines.size(), makeLine(key + u'=' + value, kLineEnd));
    }

    void removeLines(qsizetype from, qsizetype to) { m_lines.remove(from, to - from); }

private:
    static Line makeLine(const QString& text, const QByteArray& ending) {
        Line line;
        line.raw = gbk::encode(text);
        line.ending = ending.isEmpty() ? kLineEnd : ending;
        line.meaning = interpret(gbk::decode(line.raw));
        return line;
    }

    // A line inserted after an unterminated last line first ends that line.
    void insertLine(qsizetype at, Line line) {
        if (at > 0 && m_lines.at(at - 1).ending.isEmpty())
            m_lines[at - 1].ending = kLineEnd;
        m_lines.insert(at, std::move(line));
    }

    QByteArray m_byteOrderMark;
    QList<Line> m_lines;
};

namespace {

// Loads the file under its write lock, lets change edit it and writes it back when change
// reports an edit. A file that exists but cannot be read is never replaced.
template <typename Change>
bool editFile(const QString& file, Change change) {
    const std::optional<files::WriteLock> lock = files::WriteLock::acquire(file);
    if (!lock)
        return false;
    std::optional<Document> doc = Document::loadForEdit(lock->target());
    if (!doc)
        return false;
    return !change(*doc) || files::replace(*lock, doc->bytes());
}

}  // namespace

Snapshot Snapshot::read(const QString& file) {
    return Snapshot(std::make_shared<const Document>(Document::load(file)));
}

std::optional<QString> Snapshot::find(const QString& section, const QString& key) const {
    return find(section, 0, key, 0);
}

QString Snapshot::value(const QString& section, const QString& key, const QString& defaultValue) const {
    return find(section, key).value_or(withoutTrailingSpaces(defaultValue));
}

QStringList Snapshot::keyNames(const QString& section) const {
    const QString sectionName = trimmed(section);
    if (sectionName.isEmpty())
        return {};
    const auto range = m_doc->firstSection(sectionName);
    if (!range)
        return {};
    return m_doc->keyNames(*range);
}

QStringList Snapshot::sectionNames() const {
    QStringList names;
    for (const SectionRange& range : m_doc->allSections())
        if (const QString& name = m_doc->line(range.header).meaning.name; !name.isEmpty())
            names.append(name);
    return names;
}

QList<SectionOutline> Snapshot::outline() const {
    QList<SectionOutline> sections;
    for (const SectionRange& range : m_doc->allSections())
        if (const QString& name = m_doc->line(range.header).meaning.name; !name.isEmpty())
            sections.append({name, m_doc->keyNames(range)});
    return sections;
}

std::optional<QString> Snapshot::find(const QString& section, qsizetype sectionCopy, const QString& key,
                                      qsizetype keyCopy) const {
    const auto index = m_doc->nthKey(trimmed(section), sectionCopy, trimmed(key), keyCopy);
    if (!index)
        return std::nullopt;
    return gbk::leftBytes(unquoted(m_doc->line(*index).meaning.value), kValueBufferBytes - 1);
}

QString readValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue) {
    return Snapshot::read(file).value(section, key, defaultValue);
}

bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value) {
    const QString sectionName = trimmed(section);
    const QString keyName = trimmed(key);
    if (!isWritableSection(sectionName) || !isWritableKey(keyName) || breaksLine(value)
        || !gbk::unencodable(sectionName + keyName + value).isEmpty())
        return false;
    return editFile(file, [&](Document& doc) {
        const auto range = doc.firstSection(sectionName);
        if (!range)
            doc.appendSection(sectionName, keyName, value);
        else if (const auto index = doc.findKey(*range, keyName))
            doc.setKeyLine(*index, doc.line(*index).meaning.name, value);
        else
            doc.appendKey(*range, keyName, value);
        return true;
    });
}

bool deleteKey(const QString& file, const QString& section, const QString& key) {
    const QString sectionName = trimmed(section);
    const QString keyName = trimmed(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;
    return editFile(file, [&](Document& doc) {
        QList<qsizetype> doomed;
        for (const SectionRange& range : doc.sections(sectionName))
            for (qsizetype i : doc.keyLines(range))
                if (sameName(doc.line(i).meaning.name, keyName))
                    doomed.append(i);
        std::for_each(doomed.rbegin(), doomed.rend(), [&doc](qsizetype i) { doc.removeLines(i, i + 1); });
        return !doomed.isEmpty();
    });
}

bool deleteSection(const QString& file, const QString& section) {
    const QString sectionName = trimmed(section);
    if (sectionName.isEmpty())
        return false;
    return editFile(file, [&](Document& doc) {
        const QList<SectionRange> doomed = doc.sections(sectionName);
        std::for_each(doomed.rbegin(), doomed.rend(), [&doc](const SectionRange& range) {
            doc.removeLines(range.header, range.end);
        });
        return !doomed.isEmpty();
    });
}

bool deleteSectionCopy(const QString& file, const QString& section, qsizetype copy) {
    const QString sectionName = trimmed(section);
    if (sectionName.isEmpty())
        return false;
    return editFile(file, [&](Document& doc) {
        const auto range = doc.nthSection(sectionName, copy);
        if (range)
            doc.removeLines(range->header, range->end);
        return range.has_value();
    });
}

bool deleteKeyCopy(const QString& file, const QString& section, qsizetype sectionCopy, const QString& key,
                   qsizetype keyCopy) {
    const QString sectionName = trimmed(section);
    const QString keyName = trimmed(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;
    return editFile(file, [&](Document& doc) {
        const auto index = doc.nthKey(sectionName, sectionCopy, keyName, keyCopy);
        if (index)
            doc.removeLines(*index, *index + 1);
        return index.has_value();
    });
}

QStringList keyNames(const QString& file, const QString& section) { return Snapshot::read(file).keyNames(section); }

QStringList sectionNames(const QString& file) { return Snapshot::read(file).sectionNames(); }

QString packList(const QStringList& names) {
    QString packed;
    for (const QString& name : names)
        packed += name + kListSeparator;
    return packed;
}

QStringList unpackList(const QString& packed) {
    QStringList names = packed.split(kListSeparator);
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

}  // namespace lumeso::ini
