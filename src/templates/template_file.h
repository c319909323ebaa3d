#pragma once

#include <QString>
#include <QStringList>

// The personal template file: an INI file whose sections are organs and whose keys are
// diseases (or other entries such as "正常"), each value a description and a conclusion
// joined by "★◎◆".
namespace lumeso::templates {

struct Template {
    QString description;
    QString conclusion;
    bool operator==(const Template&) const = default;
};

// A stored value as a template: the text before the first separator is the description,
// the text up to the second one the conclusion; without a separator all is description.
Template splitStored(const QString& value);
// The value written for a template, trailing blanks removed from both texts.
QString joinForStorage(const Template& t);
// Spaces, tabs and line breaks at the end of a text are dropped.
QString withoutTrailingBlanks(const QString& text);

// An organ of the file with its entries, in file order.
struct OrganNode {
    QString organ;
    QStringList diseases;
};

enum class Placement { Before, After };

// What a change of the file came to. Refused carries the message for the user.
struct Change {
    enum class Status { Done, Unchanged, Refused };
    Status status = Status::Unchanged;
    QString message;

    static Change done() { return {Status::Done, {}}; }
    static Change unchanged() { return {Status::Unchanged, {}}; }
    static Change refused(const QString& message) { return {Status::Refused, message}; }
    bool isDone() const { return status == Status::Done; }
};

// Names are compared as the INI service compares them: without regard to letter case.
// Every change is written at once through a temporary file; a change that cannot be made
// leaves the file as it was.
class TemplateFile {
public:
    explicit TemplateFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // Organs and an organ's diseases in file order, every name listed.
    QStringList organs() const;
    QStringList diseases(const QString& organ) const;
    bool hasDisease(const QString& organ, const QString& disease) const;
    // Every organ section in file order with its own entries, from one reading of the file.
    // A hand-edited file may repeat an organ, or an entry within an organ: each copy is
    // listed, and the copy numbers below (0 the first) tell them apart.
    QList<OrganNode> tree() const;

    // Empty texts for a missing entry. Copy 0 is the entry that saving writes.
    Template read(const QString& organ, const QString& disease, qsizetype organCopy = 0,
                  qsizetype diseaseCopy = 0) const;
    // Replaces the entry in place, or appends it to its organ, or appends a new organ.
    // Refused when a name or a text holds a line break or a character GBK cannot hold.
    Change write(const QString& organ, const QString& disease, const Template& t);

    // Removes that one organ section with its entries, or that one entry line; true when it
    // is gone (false when the file could not be written).
    bool removeOrgan(const QString& organ, qsizetype organCopy = 0);
    bool removeDisease(const QString& organ, const QString& disease, qsizetype organCopy = 0,
                       qsizetype diseaseCopy = 0);

    // Renames only that organ's header or that entry's key in its own organ; the new name
    // must be free in the same place.
    Change renameOrgan(const QString& organ, const QString& newName);
    Change renameDisease(const QString& organ, const QString& disease, const QString& newName);

    // Moves an organ with all its lines before or after another organ. Unchanged when one
    // of them is gone or the organ already stands there.
    Change moveOrgan(const QString& organ, const QString& target, Placement placement);
    // Moves one entry line before or after a target entry, which may belong to another
    // organ; refused when that organ already has an entry of that name.
    Change moveDisease(const QString& organ, const QString& disease, const QString& targetOrgan,
                       const QString& targetDisease, Placement placement);

private:
    QString m_path;
};

}  // namespace lumeso::templates
