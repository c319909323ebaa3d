/*
 * Decides without widgets whether the requesting doctor box lists the department's doctors and
 * keeps its typed text.
 */
#include "ui/exam/requesting_doctor_rules.h"

namespace lumeso::ui {

RequestingDoctorList afterDepartmentChosen(const QString& shownBefore, const QString& chosen) {
    return {true, shownBefore.isEmpty() || shownBefore == chosen};
}

RequestingDoctorList afterDepartmentTyped(const QString& typed, bool listed) {
    return {typed.isEmpty() || listed, true};
}

}  // namespace lumeso::ui
