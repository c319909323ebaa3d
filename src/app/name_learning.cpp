#include "app/name_learning.h"

#include "common/gbk.h"

namespace lumeso::app {

LearnedNames learnNames(Settings& settings, const QString& department, const QString& requestingDoctor,
                        const QString& examiningDoctor) {
    LearnedNames learned;
    const QString departmentName = text::removeSpaces(department);
    const QString doctor = text::removeSpaces(requestingDoctor);
    if (!departmentName.isEmpty()) {
        const bool known = settings.hasDepartment(departmentName);
        if (!known && doctor.isEmpty())
            settings.addDepartment(departmentName);
        if (!doctor.isEmpty() && settings.addDepartmentDoctor(departmentName, doctor))
            learned.requestingDoctor = doctor;
        if (!known)
            learned.department = departmentName;
    }
    const QString examining = text::removeSpaces(examiningDoctor);
    if (settings.addExaminingDoctor(examining))
        learned.examiningDoctor = examining;
    return learned;
}

}  // namespace lumeso::app
