/*
 * Adds an archived exam's department and doctors to the settings lists, with spaces removed, and
 * reports which names were new. The requesting doctor goes through addDepartmentDoctor, which also
 * lists a department it does not know yet, and reports that through departmentAdded. The examining
 * doctor is learned on its own, whatever the department.
 */
#include "app/name_learning.h"

#include "common/gbk.h"

namespace lumeso::app {

LearnedNames learnNames(Settings& settings, const QString& department, const QString& requestingDoctor,
                        const QString& examiningDoctor) {
    LearnedNames learned;
    const QString departmentName = text::removeSpaces(department);
    const QString doctor = text::removeSpaces(requestingDoctor);
    if (!departmentName.isEmpty()) {
        if (doctor.isEmpty()) {
            if (settings.addDepartment(departmentName).changed())
                learned.department = departmentName;
        } else {
            const ListChange change = settings.addDepartmentDoctor(departmentName, doctor);
            if (change.changed())
                learned.requestingDoctor = doctor;
            if (change.departmentAdded)
                learned.department = departmentName;
        }
    }
    const QString examining = text::removeSpaces(examiningDoctor);
    if (settings.addExaminingDoctor(examining).changed())
        learned.examiningDoctor = examining;
    return learned;
}

}  // namespace lumeso::app
