/*
 * Keeps the settings' department and doctor name lists mirrored in the form's combo boxes. The
 * constructor fills the boxes once from the settings, and each add or remove call then applies one
 * change to every box that shows that list. Boxes are looked up afresh through the Form by role,
 * and every change goes through the keeping-text helpers so a box's typed text stays. Requesting
 * doctors differ: they change only in doctor boxes whose paired department box currently shows the
 * given department.
 */
#include "ui/name_list_boxes.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "ui/combo_lists.h"

#include <QComboBox>

namespace lumeso::ui {

namespace {

// A department box and the requesting doctor box that lists that department's doctors.
struct DepartmentDoctorPair {
    roles::Role<QComboBox> department;
    roles::Role<QComboBox> doctors;
};
// Each pair is checked on its own, so one requesting-doctor change can reach zero, one or both
// doctor boxes.
constexpr DepartmentDoctorPair kDepartmentDoctorPairs[] = {
    {roles::送检科室组合框, roles::送检医师组合框},
    {roles::送检科室选择组合框, roles::送检医师选择组合框},
};

}  // namespace

// The boxes take the settings' order, which the position arguments of the remove methods rely on.
NameListBoxes::NameListBoxes(Form form, const app::Settings& settings) : m_form(form) {
    for (const QString& department : settings.departments())
        addDepartment(department);
    for (const QString& name : settings.examiningDoctors())
        addExaminingDoctor(name);
}

QList<QComboBox*> NameListBoxes::departmentBoxes() const {
    return {m_form.control(roles::送检科室组合框),
            m_form.control(roles::送检科室设置组合框),
            m_form.control(roles::送检科室选择组合框)};
}

QList<QComboBox*> NameListBoxes::examiningDoctorBoxes() const {
    return {m_form.control(roles::检查医师组合框), m_form.control(roles::超声医师设置组合框)};
}

// Spaces are removed only from the box's text before comparing; the department argument is
// compared as given.
QList<QComboBox*> NameListBoxes::doctorBoxesShowing(const QString& department) const {
    QList<QComboBox*> boxes;
    for (const DepartmentDoctorPair& pair : kDepartmentDoctorPairs)
        if (text::removeSpaces(m_form.control(pair.department)->currentText()) == department)
            boxes.append(m_form.control(pair.doctors));
    return boxes;
}

void NameListBoxes::addDepartment(const QString& department) {
    for (QComboBox* box : departmentBoxes())
        appendKeepingText(box, department);
    // The export box is kept out of departmentBoxes because its positions are one further along,
    // as removeDepartment needs.
    appendKeepingText(m_form.control(roles::导出科组合框), department);
}

void NameListBoxes::removeDepartment(int position) {
    for (QComboBox* box : departmentBoxes())
        removeKeepingText(box, position);
    // The export box lists "所有科" first.
    removeKeepingText(m_form.control(roles::导出科组合框), position + 1);
}

void NameListBoxes::addExaminingDoctor(const QString& name) {
    for (QComboBox* box : examiningDoctorBoxes())
        appendKeepingText(box, name);
}

void NameListBoxes::removeExaminingDoctor(int position) {
    for (QComboBox* box : examiningDoctorBoxes())
        removeKeepingText(box, position);
}

void NameListBoxes::addRequestingDoctor(const QString& department, const QString& doctor) {
    for (QComboBox* box : doctorBoxesShowing(department))
        appendKeepingText(box, doctor);
}

void NameListBoxes::removeRequestingDoctor(const QString& department, const QString& doctor) {
    for (QComboBox* box : doctorBoxesShowing(department))
        removeLastKeepingText(box, doctor);
}

}  // namespace lumeso::ui
