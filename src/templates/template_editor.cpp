/*
 * Keeps one editor's state apart from its widgets: edit or call state, the item last loaded from
 * the tree, and the item picked for moving. It turns tree and button events into TemplateFile
 * calls and new box contents. Names from boxes and labels are compared with their spaces removed.
 * After each change the file accepts, the boxes and the loaded item follow the renamed, saved or
 * deleted item, so that restore and refreshAfterEntryMove read the right entry.
 */
#include "templates/template_editor.h"

#include "common/gbk.h"
#include "templates/template_texts.h"

#include <utility>

namespace lumeso::templates {

namespace {

struct HintEntry {
    EditorControl control;
    const texts::HintRow* row;
};

// hint() searches this table in order; Caption has no row, so it gets an empty hint.
const HintEntry kHints[] = {
    {EditorControl::OrganBox, &texts::kOrganBoxHint},
    {EditorControl::DiseaseBox, &texts::kDiseaseBoxHint},
    {EditorControl::DescriptionBox, &texts::kDescriptionBoxHint},
    {EditorControl::ConclusionBox, &texts::kConclusionBoxHint},
    {EditorControl::ConfirmButton, &texts::kConfirmButtonHint},
    {EditorControl::EditCheckBox, &texts::kEditCheckBoxHint},
    {EditorControl::RestoreButton, &texts::kRestoreButtonHint},
    {EditorControl::Tree, &texts::kTreeHint},
};

}  // namespace

QString TemplateEditor::confirmCaption() const { return m_editing ? texts::kSave : texts::kCall; }

QString TemplateEditor::frameCaption() const { return m_editing ? texts::kEditFrame : texts::kCallFrame; }

QString TemplateEditor::hint(EditorControl control) const {
    for (const HintEntry& entry : kHints) {
        if (entry.control != control)
            continue;
        if (m_editing)
            return entry.row->edit;
        // Edit state has one hint per control, while call state has a separate hint for each kind
        // of editor.
        return m_kind == EditorKind::Window ? entry.row->callWindow : entry.row->callFolder;
    }
    return {};
}

std::optional<Boxes> TemplateEditor::show(const TreeItem& item, const Boxes& boxes) {
    if (item.isOrgan()) {
        // The organ box is compared without spaces, so when this organ is already loaded, the
        // texts being typed stay in place.
        if (m_loaded.organ == item.organ && text::removeSpaces(boxes.organ) == item.organ)
            return std::nullopt;
        // An organ item loads no template: the boxes get only its name, and the loaded item keeps
        // the organ's section copy.
        m_loaded = {item.organ, {}, item.organCopy, 0};
        return Boxes{item.organ, {}, {}, {}};
    }
    m_loaded = item;
    // Copy numbers pick the repeated section or entry that the tree item stands for.
    const Template stored = m_file.read(item.organ, item.disease, item.organCopy, item.diseaseCopy);
    return Boxes{item.organ, item.disease, stored.description, stored.conclusion};
}

Boxes TemplateEditor::restore() const {
    // Reads the file again, so unsaved edits in the boxes are lost; an entry missing from the file
    // gives empty texts.
    const Template stored = m_file.read(m_loaded.organ, m_loaded.disease, m_loaded.organCopy, m_loaded.diseaseCopy);
    return {m_loaded.organ, m_loaded.disease, stored.description, stored.conclusion};
}

Template TemplateEditor::callTexts(const Boxes& boxes) {
    return {withoutTrailingBlanks(boxes.description), withoutTrailingBlanks(boxes.conclusion)};
}

Change TemplateEditor::save(Boxes& boxes) {
    const QString organ = text::removeSpaces(boxes.organ);
    const QString disease = text::removeSpaces(boxes.disease);
    if (organ.isEmpty())
        return Change::refused(texts::kOrganNameEmpty);
    if (disease.isEmpty())
        return Change::refused(texts::kDiseaseNameEmpty);
    const Change change = m_file.write(organ, disease, {boxes.description, boxes.conclusion});
    if (change.isDone()) {
        boxes.organ = organ;
        boxes.disease = disease;
        // Copy numbers become 0, so a later restore reads the first organ and entry of these
        // names.
        m_loaded = {organ, disease};
    }
    return change;
}

Change TemplateEditor::movePickedTo(const TreeItem& target, Placement placement) {
    if (!m_picked)
        return Change::unchanged();
    // The pick is cleared before any check, so even a refused move needs a new pick.
    const TreeItem picked = *std::exchange(m_picked, std::nullopt);
    if (target.isOrgan() != picked.isOrgan())
        return Change::refused(target.isOrgan() ? texts::kEntryOntoOrgan : texts::kOrganOntoEntry);
    if (picked.isOrgan())
        return m_file.moveOrgan(picked.organ, target.organ, placement);
    return m_file.moveDisease(picked.organ, picked.disease, target.organ, target.disease, placement);
}

Change TemplateEditor::rename(const TreeItem& item, const QString& editedLabel, Boxes& boxes) {
    const QString newName = text::removeSpaces(editedLabel);
    if (item.isOrgan()) {
        const Change change = m_file.renameOrgan(item.organ, newName);
        if (change.isDone()) {
            // The boxes follow the rename only while they still show the old name.
            if (text::removeSpaces(boxes.organ) == item.organ)
                boxes.organ = newName;
            if (m_loaded.organ == item.organ)
                m_loaded.organ = newName;
        }
        return change;
    }
    const Change change = m_file.renameDisease(item.organ, item.disease, newName);
    if (change.isDone()) {
        if (boxesShow(boxes, item))
            boxes.disease = newName;
        if (m_loaded == item)
            m_loaded.disease = newName;
    }
    return change;
}

QString TemplateEditor::deleteQuestion(const TreeItem& item) {
    return item.isOrgan() ? texts::deleteOrganQuestion(item.organ)
                          : texts::deleteDiseaseQuestion(item.organ, item.disease);
}

bool TemplateEditor::remove(const TreeItem& item, Boxes& boxes) {
    // Deleting also forgets the pick, even when the file keeps the item.
    forgetPick();
    if (item.isOrgan()) {
        if (!m_file.removeOrgan(item.organ, item.organCopy))
            return false;
        if (text::removeSpaces(boxes.organ) == item.organ)
            boxes = {};
        return true;
    }
    if (!m_file.removeDisease(item.organ, item.disease, item.organCopy, item.diseaseCopy))
        return false;
    // Deleting an entry keeps the organ box as typed; deleting an organ empties all four boxes.
    if (boxesShow(boxes, item))
        boxes = {boxes.organ, {}, {}, {}};
    return true;
}

void TemplateEditor::refreshAfterEntryMove(Boxes& boxes) {
    const QString organ = text::removeSpaces(boxes.organ);
    // The disease is looked up under the organ now in the box. When it is gone from there, the
    // loaded item keeps its organ but loses its disease.
    if (!m_loaded.disease.isEmpty() && m_file.hasDisease(organ, m_loaded.disease)) {
        const Template stored = m_file.read(organ, m_loaded.disease);
        boxes = {boxes.organ, m_loaded.disease, stored.description, stored.conclusion};
        return;
    }
    boxes = {boxes.organ, {}, {}, {}};
    m_loaded.disease.clear();
}

bool TemplateEditor::boxesShow(const Boxes& boxes, const TreeItem& item) const {
    // Copy numbers are ignored, so the boxes count as showing every repeat of the same names.
    return text::removeSpaces(boxes.organ) == item.organ && text::removeSpaces(boxes.disease) == item.disease;
}

}  // namespace lumeso::templates
