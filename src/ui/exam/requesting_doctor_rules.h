#pragma once

#include <QString>

// What the requesting doctor box of the exam form lists after its department box changed,
// without widgets.
namespace lumeso::ui {

struct RequestingDoctorList {
    bool listDepartmentDoctors = true;  // the department's doctors, else an empty list
    bool keepTypedDoctor = true;
};

// A department chosen from the drop-down list. shownBefore: the department (spaces
// removed) the box showed when its list opened; a doctor typed for another department
// does not belong to the chosen one.
RequestingDoctorList afterDepartmentChosen(const QString& shownBefore, const QString& chosen);
// A department typed (spaces removed): an unlisted one has no doctors yet.
RequestingDoctorList afterDepartmentTyped(const QString& typed, bool listed);

}  // namespace lumeso::ui
