/*
 * Stores personal templates in an INI file: sections are organs, keys are diseases, and each value
 * joins description and conclusion with a separator. Reading, writing and deleting go through the
 * INI service. Renaming and moving go through TemplateLines, which parses the file into raw lines
 * the way the INI service does, edits them in place and writes the bytes back under the service's
 * write lock. Every write first checks names and text for what the file could not read back: "=",
 * section-like names, line breaks, characters GBK lacks, and over-long values.
 */
#include "templates/template_file.h"

#include "common/file_replace.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "templates/template_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

namespace lumeso::templates {

namespace {

// Values the INI service reads back whole: 10,240 bytes of buffer less the zero byte.
constexpr qsizetype kMaxValueBytes = 10239;

// Names match without regard to letter case, so "Liver" and "liver" find the same section or key.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The INI service takes spaces and control characters around names as no part of them.
QString trimmedName(const QString& text) {
    // Every code unit at or below 0x20 counts as blank, including tab, CR and LF; for example,
    // "\t[x] " trims to "[x]".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// A line break inside a name or value would split its key line into two lines in the file.
bool breaksLine(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

// A key that holds "=" or starts like a section header would not read back as written.
bool isWritableDisease(const QString& name) {
    // For example, "a=b" would read back as the key "a" with a value starting "b".
    return !name.contains(u'=') && !name.startsWith(u'[') && !breaksLine(name);
}

// The file as raw lines, for the edits the INI service has no operation for: renaming and
// moving in place. Lines are read the way the INI service reads them and written back byte
// for byte, so content this code does not touch, even bytes that are not GBK, survives.
class TemplateLines {
public:
    // Line indexes into m_lines; end is exclusive, so a section's lines are header up to end minus
    // one.
    struct Range {
        qsizetype header;
        qsizetype end;  // the next header or the end of the file
    };

    // Empty when the file exists but cannot be read; a missing file has no lines. Lines end
    // in CR LF, LF or a lone CR, as the INI service reads them; a UTF-8 byte-order mark,
    // which the INI service skips, is dropped so that it cannot travel with a moved organ.
    static std::optional<TemplateLines> load(const QString& path) {
        // A missing file yields an empty set of lines, not nothing, so edits on it report
        // unchanged instead of failing.
        TemplateLines lines;
        const QFileInfo info(path);
        if (!info.exists())
            return lines;
        // Nothing is returned when the read fails; the size limit applies to the file as a whole.
        std::optional<QByteArray> content = files::readRegularFile(path, files::kMaxTextFileBytes);
        if (!content)
            return std::nullopt;
        QByteArray bytes = std::move(*content);
        // Without this, a moved first section would carry the mark into the middle of the file.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        qsizetype start = 0;
        while (start < bytes.size()) {
            // Each line keeps its own line end bytes; for example, "a\r\nb\rc" splits into
            // "a\r\n", "b\r" and "c", the last with no line end.
            qsizetype stop = start;
            while (stop < bytes.size() && bytes.at(stop) != '\n' && bytes.at(stop) != '\r')
                ++stop;
            if (stop < bytes.size())
                stop += bytes.mid(stop, 2) == "\r\n" ? 2 : 1;
            lines.m_lines.append(makeLine(bytes.mid(start, stop - start)));
            start = stop;
        }
        return lines;
    }

    // Concatenating the lines gives back the file's bytes exactly, except for a dropped byte-order
    // mark.
    QByteArray bytes() const {
        QByteArray all;
        for (const Line& line : m_lines)
            all += line.bytes;
        return all;
    }

    // Lines before the first header belong to no range; each range stops at the next header, and
    // the last one stops at the end of the file.
    QList<Range> sections() const {
        QList<Range> ranges;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).kind != Kind::Section)
                continue;
            if (!ranges.isEmpty())
                ranges.last().end = i;
            ranges.append({i, m_lines.size()});
        }
        return ranges;
    }

    // The first section of that name, the one the INI service reads.
    std::optional<qsizetype> sectionIndex(const QString& organ) const {
        // Returns a position in sections(), not a line number, so moveOrgan can compare
        // neighbouring sections.
        const QList<Range> ranges = sections();
        for (qsizetype i = 0; i < ranges.size(); ++i)
            if (sameName(m_lines.at(ranges.at(i).header).name, organ))
                return i;
        return std::nullopt;
    }

    std::optional<Range> section(const QString& organ) const {
        const auto index = sectionIndex(organ);
        if (!index)
            return std::nullopt;
        return sections().at(*index);
    }

    // Only key lines count; comments and other lines inside the section are skipped.
    QList<qsizetype> keys(Range range) const {
        QList<qsizetype> found;
        for (qsizetype i = range.header + 1; i < range.end; ++i)
            if (m_lines.at(i).kind == Kind::Key)
                found.append(i);
        return found;
    }

    // Position among the section's keys of the first key of that name.
    std::optional<qsizetype> keyPosition(Range range, const QString& disease) const {
        const QList<qsizetype> lines = keys(range);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (sameName(m_lines.at(lines.at(i)).name, disease))
                return i;
        return std::nullopt;
    }

    std::optional<qsizetype> key(Range range, const QString& disease) const {
        const auto position = keyPosition(range, disease);
        if (!position)
            return std::nullopt;
        return keys(range).at(*position);
    }

    const QString& name(qsizetype line) const { return m_lines.at(line).name; }

    // The whole header is rewritten as "[organ]", so text after the closing bracket is dropped;
    // replace keeps the old line end.
    void setHeader(qsizetype line, const QString& organ) { replace(line, gbk::encode(u'[' + organ + u']')); }

    // The value keeps its bytes; only the name before the first "=" changes.
    void setKeyName(qsizetype line, const QString& disease) {
        // For example, "old = v\r\n" renamed to "new" becomes "new= v\r\n": the blanks before "="
        // go, and the value and line end stay.
        const QByteArray& bytes = m_lines.at(line).bytes;
        const QByteArray rest = bytes.mid(bytes.indexOf('='));
        replace(line, gbk::encode(disease) + withoutLineEnd(rest));
    }

    // Lines after the taken ones shift down by to - from, so any index held from before the take
    // must be looked up again.
    QList<QByteArray> take(qsizetype from, qsizetype to) {
        QList<QByteArray> taken;
        for (qsizetype i = from; i < to; ++i)
            taken.append(m_lines.at(i).bytes);
        m_lines.remove(from, to - from);
        return taken;
    }

    // Every inserted line ends with a line break, and so does the line before it.
    void insert(qsizetype at, const QList<QByteArray>& lines) {
        // A last line without a line break would otherwise join the first inserted line into one
        // line.
        if (at > 0)
            terminate(at - 1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_lines.insert(at + i, makeLine(lines.at(i)));
            terminate(at + i);
        }
    }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray bytes;  // with its line end
        Kind kind = Kind::Other;
        QString name;
    };

    static QByteArray withoutLineEnd(QByteArray bytes) {
        // Strips every trailing CR and LF, so "x\r\n\r" becomes "x".
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        return bytes;
    }

    // The INI service's reading: blanks around, "[name]" a header, "name=value" a key.
    static Line makeLine(const QByteArray& bytes) {
        // For example, " [ Liver ] x" is a header named "Liver", because the name runs to the last
        // "]". "[]" is a header with an empty name. "[a" has no "]", so it becomes a key only if
        // it holds "=".
        Line line{bytes, Kind::Other, {}};
        const QString text = trimmedName(gbk::decode(withoutLineEnd(bytes)));
        if (text.startsWith(u'[')) {
            const qsizetype close = text.lastIndexOf(u']');
            if (close > 0) {
                line.kind = Kind::Section;
                line.name = trimmedName(text.mid(1, close - 1));
                return line;
            }
        }
        const qsizetype equals = text.indexOf(u'=');
        if (equals >= 0) {
            line.kind = Kind::Key;
            line.name = trimmedName(text.left(equals));
        }
        return line;
    }

    void replace(qsizetype line, const QByteArray& text) {
        const QByteArray& old = m_lines.at(line).bytes;
        // The new text takes over the old line's line end bytes, so CR LF, LF and lone CR endings
        // all survive an edit.
        m_lines[line] = makeLine(text + old.mid(withoutLineEnd(old).size()));
        terminate(line);
    }

    void terminate(qsizetype line) {
        const QByteArray& bytes = m_lines.at(line).bytes;
        if (!bytes.endsWith('\n') && !bytes.endsWith('\r'))
            m_lines[line].bytes += "\r\n";
    }

    QList<Line> m_lines;
};

// Loads the file under the write lock the INI service also takes, lets edit change it and
// writes it back when it did.
template <typename Edit>
Change editLines(const QString& path, Edit edit) {
    // A failed lock or a failed read both refuse with the same message. When the edit returns
    // anything but done, nothing is written.
    const std::optional<files::WriteLock> lock = files::WriteLock::acquire(path);
    std::optional<TemplateLines> lines = lock ? TemplateLines::load(lock->target()) : std::nullopt;
    if (!lines)
        return Change::refused(texts::kFileNotWritten);
    const Change change = edit(*lines);
    if (change.isDone() && !files::replace(*lock, lines->bytes()))
        return Change::refused(texts::kFileNotWritten);
    return change;
}

bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x3000); }

// Text the GBK file cannot hold would be written with "?" in place of some characters.
std::optional<Change> refusedAsUnencodable(const QString& text) {
    // An empty result means every character has a GBK form; otherwise the refusal names the
    // characters that do not.
    const QString characters = gbk::unencodable(text);
    if (characters.isEmpty())
        return std::nullopt;
    return Change::refused(gbk::unencodableMessage(characters));
}

}  // namespace

Template splitStored(const QString& value) {
    // A value without a separator is all description with an empty conclusion; pieces after the
    // second are dropped.
    const QStringList pieces = value.split(texts::kSeparator);
    return {pieces.value(0), pieces.value(1)};
}

QString withoutTrailingBlanks(const QString& text) {
    // Only the end is trimmed; leading blanks and blanks inside the text stay.
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString joinForStorage(const Template& t) {
    // The separator is always written, even when both texts are empty, so splitStored reads the
    // two parts back apart.
    return withoutTrailingBlanks(t.description) + texts::kSeparator + withoutTrailingBlanks(t.conclusion);
}

QStringList TemplateFile::organs() const { return ini::sectionNames(m_path); }

QList<OrganNode> TemplateFile::tree() const {
    QList<OrganNode> nodes;
    // One node per section of the snapshot's outline, in the outline's order, each with its key
    // names.
    for (const ini::SectionOutline& section : ini::Snapshot::read(m_path).outline())
        nodes.append({section.name, section.keys});
    return nodes;
}

QStringList TemplateFile::diseases(const QString& organ) const { return ini::keyNames(m_path, organ); }

bool TemplateFile::hasDisease(const QString& organ, const QString& disease) const {
    // An unreadable file counts as not having the disease; only the first section of that name is
    // searched.
    const std::optional<TemplateLines> lines = TemplateLines::load(m_path);
    if (!lines)
        return false;
    const auto range = lines->section(organ);
    return range && lines->key(*range, disease);
}

Template TemplateFile::read(const QString& organ, const QString& disease, qsizetype organCopy,
                            qsizetype diseaseCopy) const {
    // An entry that is not there reads as an empty value, so both texts come back empty.
    return splitStored(ini::Snapshot::read(m_path).find(organ, organCopy, disease, diseaseCopy).value_or(QString()));
}

Change TemplateFile::write(const QString& organ, const QString& disease, const Template& t) {
    // The checks run from cheapest to dearest, and the first one that fails decides the message.
    if (!isWritableDisease(disease))
        return Change::refused(texts::kBadDiseaseName);
    const QString value = joinForStorage(t);
    if (breaksLine(value))
        return Change::refused(texts::kTextHasLineBreak);
    if (const auto refusal = refusedAsUnencodable(organ + disease + value))
        return *refusal;
    // Measured in GBK bytes; for example, 5,120 double-byte characters make 10,240 bytes and are
    // refused.
    if (gbk::byteLength(value) > kMaxValueBytes)
        return Change::refused(texts::kTemplateTooLong);
    if (!ini::writeValue(m_path, organ, disease, value))
        return Change::refused(texts::kFileNotWritten);
    return Change::done();
}

bool TemplateFile::removeOrgan(const QString& organ, qsizetype organCopy) {
    return ini::deleteSectionCopy(m_path, organ, organCopy);
}

bool TemplateFile::removeDisease(const QString& organ, const QString& disease, qsizetype organCopy,
                                 qsizetype diseaseCopy) {
    return ini::deleteKeyCopy(m_path, organ, organCopy, disease, diseaseCopy);
}

Change TemplateFile::renameOrgan(const QString& organ, const QString& newName) {
    if (newName.isEmpty())
        return Change::refused(texts::kOrganNameEmpty);
    if (const auto refusal = refusedAsUnencodable(newName))
        return *refusal;
    return editLines(m_path, [&](TemplateLines& lines) {
        // The name is compared with exact case, so changing only the letter case goes through; the
        // duplicate check then finds the organ's own section as holder.
        const auto own = lines.sectionIndex(organ);
        if (!own || lines.name(lines.sections().at(*own).header) == newName)
            return Change::unchanged();
        const auto holder = lines.sectionIndex(newName);
        // Another section whose name matches apart from case would make the renamed organ
        // unreachable.
        if (holder && holder != own)
            return Change::refused(texts::kDuplicateOrganName);
        lines.setHeader(lines.sections().at(*own).header, newName);
        return Change::done();
    });
}

Change TemplateFile::renameDisease(const QString& organ, const QString& disease, const QString& newName) {
    if (newName.isEmpty())
        return Change::refused(texts::kDiseaseNameEmpty);
    if (!isWritableDisease(newName))
        return Change::refused(texts::kBadDiseaseName);
    if (const auto refusal = refusedAsUnencodable(newName))
        return *refusal;
    return editLines(m_path, [&](TemplateLines& lines) {
        // Like renameOrgan, but it works on key lines inside the first section of the organ's
        // name.
        const auto range = lines.section(organ);
        const auto own = range ? lines.key(*range, disease) : std::nullopt;
        if (!own || lines.name(*own) == newName)
            return Change::unchanged();
        const auto holder = lines.key(*range, newName);
        // A key of the new name elsewhere in the same section would hide one of the two entries.
        if (holder && holder != own)
            return Change::refused(texts::kDuplicateDiseaseName);
        lines.setKeyName(*own, newName);
        return Change::done();
    });
}

Change TemplateFile::moveOrgan(const QString& organ, const QString& target, Placement placement) {
    return editLines(m_path, [&](TemplateLines& lines) {
        // Both sides are positions among sections, so placing the organ just before or after
        // target where it already stands is no move.
        const auto from = lines.sectionIndex(organ);
        const auto to = lines.sectionIndex(target);
        if (!from || !to || from == to)
            return Change::unchanged();
        // For example, moving section 2 before section 3 gives neighbour 2, which equals from, so
        // nothing changes.
        const qsizetype neighbour = placement == Placement::Before ? *to - 1 : *to + 1;
        if (neighbour == *from)
            return Change::unchanged();
        const TemplateLines::Range moved = lines.sections().at(*from);
        const QList<QByteArray> taken = lines.take(moved.header, moved.end);
        // The take shifted every line after the moved section, so the target is found again before
        // inserting.
        const TemplateLines::Range anchor = *lines.section(target);
        // After places the whole section at the target's end line, that is, before the next
        // header.
        lines.insert(placement == Placement::Before ? anchor.header : anchor.end, taken);
        return Change::done();
    });
}

Change TemplateFile::moveDisease(const QString& organ, const QString& disease, const QString& targetOrgan,
                                 const QString& targetDisease, Placement placement) {
    return editLines(m_path, [&](TemplateLines& lines) {
        const auto fromRange = lines.section(organ);
        const auto toRange = lines.section(targetOrgan);
        if (!fromRange || !toRange)
            return Change::unchanged();
        const auto from = lines.keyPosition(*fromRange, disease);
        const auto to = lines.keyPosition(*toRange, targetDisease);
        if (!from || !to)
            return Change::unchanged();
        // Sections are told apart by their header line, since both names may match the same
        // section regardless of case.
        if (fromRange->header != toRange->header) {
            // The target organ must not already hold a key of the moved name, or the moved entry
            // would be hidden behind it.
            if (lines.key(*toRange, disease))
                return Change::refused(texts::kDuplicateEntry);
        } else {
            // For example, with keys a, b and c at positions 0 to 2, moving b before c gives
            // neighbour 1, which equals from, so nothing changes.
            const qsizetype neighbour = placement == Placement::Before ? *to - 1 : *to + 1;
            if (from == to || neighbour == *from)
                return Change::unchanged();
        }
        const qsizetype fromLine = lines.keys(*fromRange).at(*from);
        // Only the key line itself moves; comment lines near it stay where they were.
        const QList<QByteArray> taken = lines.take(fromLine, fromLine + 1);
        // The take may have shifted the target's lines, so both the section and the key are looked
        // up again.
        const qsizetype anchor = *lines.key(*lines.section(targetOrgan), targetDisease);
        lines.insert(placement == Placement::Before ? anchor : anchor + 1, taken);
        return Change::done();
    });
}

}  // namespace lumeso::templates
