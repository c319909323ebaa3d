/*
 * Turns the state of a name list's controls into the step to take, and turns a list's outcome into
 * the words to show. Once a mode is chosen, listStep returns that mode's step without checking the
 * texts. Only without a mode does it check the texts, department before name. listMessage is a
 * fixed lookup table with one shared entry for a failed write.
 */
#include "ui/settings/list_change_rules.h"

#include "common/gbk.h"
#include "ui/window_texts.h"

namespace lumeso::ui {

// Item 0 of a mode box is "增加" and item 1 is "删除". The index -1 (nothing chosen), or any other
// index, gives None.
ListMode listModeAt(int item) {
    switch (item) {
    case 0:
        return ListMode::Add;
    case 1:
        return ListMode::Delete;
    default:
        return ListMode::None;
    }
}

ListStep listStep(NameList list, ListMode mode, const QString& department, const QString& name) {
    switch (mode) {
    case ListMode::Add:
        return ListStep::Add;
    case ListMode::Delete:
        return ListStep::Remove;
    case ListMode::None:
        break;
    }
    // Without a mode, an empty department wins over an empty name: for DepartmentDoctors with both
    // empty, the result is SayEmptyDepartment. The Departments list skips both checks, so an empty
    // department there gives AskForMode.
    if (list == NameList::DepartmentDoctors && text::removeSpaces(department).isEmpty())
        return ListStep::SayEmptyDepartment;
    if (list != NameList::Departments && text::removeSpaces(name).isEmpty())
        return ListStep::SayEmptyName;
    return ListStep::AskForMode;
}

std::optional<ListMessage> listMessage(NameList list, app::ListOutcome outcome) {
    using app::ListOutcome;
    using L = NameList;
    struct Row {
        NameList list;
        ListOutcome outcome;
        ListMessage message;
    };
    static const Row kMessages[] = {
        {L::ExaminingDoctors, ListOutcome::Added, {true, texts::kDoctorAdded}},
        {L::ExaminingDoctors, ListOutcome::Removed, {true, texts::kDoctorRemoved}},
        {L::ExaminingDoctors, ListOutcome::AlreadyListed, {false, texts::kDoctorExists}},
        {L::ExaminingDoctors, ListOutcome::NotListed, {false, texts::kDoctorAbsent}},
        {L::ExaminingDoctors, ListOutcome::EmptyName, {false, texts::kNameMissing}},
        {L::Departments, ListOutcome::Added, {true, texts::kDepartmentAdded}},
        {L::Departments, ListOutcome::Removed, {true, texts::kDepartmentRemoved}},
        {L::Departments, ListOutcome::AlreadyListed, {false, texts::kDepartmentExists}},
        {L::Departments, ListOutcome::NotListed, {false, texts::kDepartmentAbsent}},
        {L::DepartmentDoctors, ListOutcome::Added, {true, texts::kDepartmentDoctorAdded}},
        {L::DepartmentDoctors, ListOutcome::Removed, {true, texts::kDepartmentDoctorRemoved}},
        {L::DepartmentDoctors, ListOutcome::EmptyDepartment, {false, texts::kChooseDepartment}},
        {L::DepartmentDoctors, ListOutcome::EmptyName, {false, texts::kChooseDoctor}},
    };
    // WriteFailed gives the same message for every list and is checked before the table.
    if (outcome == ListOutcome::WriteFailed)
        return ListMessage{false, texts::kSettingsNotSaved};
    for (const Row& row : kMessages)
        if (row.list == list && row.outcome == outcome)
            return row.message;
    // Pairs that are not in the table give no message, for example AlreadyListed for
    // DepartmentDoctors or any NotEncodable outcome.
    return std::nullopt;
}

}  // namespace lumeso::ui
