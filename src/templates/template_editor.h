#pragma once

#include "templates/template_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The state and rules of one personal template editor (the template window or the template
// folder page); the widgets only forward events and show what comes back.
namespace lumeso::templates {

// An item of the two-level template tree: an organ, or a disease under its organ. The copy
// numbers tell apart organs, or entries of one organ, that a hand-edited file repeats (0 the
// first, see TemplateFile::tree()).
struct TreeItem {
    QString organ;
    QString disease;  // empty for an organ item
    qsizetype organCopy = 0;
    qsizetype diseaseCopy = 0;
    bool isOrgan() const { return disease.isEmpty(); }
    bool operator==(const TreeItem&) const = default;
};

// The four text boxes of an editor.
struct Boxes {
    QString organ;
    QString disease;
    QString description;
    QString conclusion;
    bool operator==(const Boxes&) const = default;
};

enum class EditorKind { Window, FolderPage };

// Controls with a mouse-over hint; Caption stands for the four caption labels, which clear it.
enum class EditorControl {
    OrganBox,
    DiseaseBox,
    DescriptionBox,
    ConclusionBox,
    ConfirmButton,
    EditCheckBox,
    RestoreButton,
    Tree,
    Caption
};

class TemplateEditor {
public:
    TemplateEditor(TemplateFile& file, EditorKind kind) : m_file(file), m_kind(kind) {}

    TemplateFile& file() { return m_file; }
    EditorKind kind() const { return m_kind; }

    // Call state (unticked, the initial one) or edit state.
    bool editing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }
    QString confirmCaption() const;
    QString frameCaption() const;
    QString hint(EditorControl control) const;

    // The item last shown from the tree.
    const TreeItem& loaded() const { return m_loaded; }
    void forgetLoaded() { m_loaded = {}; }

    // The boxes after the item was chosen in the tree; nothing when the organ is shown
    // already, so that edits in progress stay.
    std::optional<Boxes> show(const TreeItem& item, const Boxes& boxes);
    // The loaded item's names and stored texts.
    Boxes restore() const;
    // The texts "调用" appends to the exam, trailing blanks removed.
    static Template callTexts(const Boxes& boxes);
    // Writes the boxes as a template under their names without blanks. On success the
    // loaded item is the saved one and the boxes show its names.
    Change save(Boxes& boxes);

    // The item held for moving; forgotten by any other menu action and when the tree loses
    // the focus.
    void pick(const TreeItem& item) { m_picked = item; }
    void forgetPick() { m_picked.reset(); }
    const std::optional<TreeItem>& picked() const { return m_picked; }
    // Moves the picked item before or after target; the pick is forgotten whatever happens.
    // Unchanged when nothing was picked or the item already stands there.
    Change movePickedTo(const TreeItem& target, Placement placement);

    // The tree's label edit ended: renames the item, following it in the boxes and the
    // loaded item.
    Change rename(const TreeItem& item, const QString& editedLabel, Boxes& boxes);
    // What "删除此项" asks before it deletes the item.
    static QString deleteQuestion(const TreeItem& item);
    // Deletes the section or the entry line the item stands for; false when the file kept it.
    bool remove(const TreeItem& item, Boxes& boxes);
    // After an entry move: the loaded disease is shown again when the organ in the box still
    // has it, otherwise the disease and the texts are cleared.
    void refreshAfterEntryMove(Boxes& boxes);

private:
    bool boxesShow(const Boxes& boxes, const TreeItem& item) const;

    TemplateFile& m_file;
    EditorKind m_kind;
    bool m_editing = false;
    TreeItem m_loaded;
    std::optional<TreeItem> m_picked;
};

}  // namespace lumeso::templates
