#pragma once

#include "app/settings.h"

#include <QString>

#include <optional>

// What "确定" beside the examining doctors, the departments and the department doctors
// does: the mode box's choice, the step it leads to and the words for each outcome.
namespace lumeso::ui {

enum class NameList { ExaminingDoctors, Departments, DepartmentDoctors };

// The mode boxes "增加" / "删除", with nothing chosen at first.
enum class ListMode { None, Add, Delete };
ListMode listModeAt(int item);

enum class ListStep {
    Add,
    Remove,
    AskForMode,  // a name without a mode: "请先选择“增加”或“删除”…"
    // Without a mode, a missing name or department is pointed out instead.
    SayEmptyName,
    SayEmptyDepartment,
};

// department matters only for the department doctors; texts as typed.
ListStep listStep(NameList list, ListMode mode, const QString& department, const QString& name);

// The message for an outcome of that list: a notice, or done for the "操作成功" box. None
// where the list says nothing (an empty department, a doctor added twice).
struct ListMessage {
    bool done = false;
    QString text;
};
std::optional<ListMessage> listMessage(NameList list, app::ListOutcome outcome);

}  // namespace lumeso::ui
