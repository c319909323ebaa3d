#pragma once

#include "ui/form.h"

#include <QList>
#include <QString>

class QComboBox;

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

// The name lists of the settings shown in several boxes of the window: departments in the
// exam form, the two department boxes of the settings tab and the export box; examining
// doctors in the exam form and the settings tab; a department's requesting doctors wherever
// a doctor box stands beside a box showing that department. Every box keeps its typed text.
class NameListBoxes {
public:
    // Fills every box from the settings.
    NameListBoxes(Form form, const app::Settings& settings);

    void addDepartment(const QString& department);
    // position: the department's place in the settings list before it was removed.
    void removeDepartment(int position);
    void addExaminingDoctor(const QString& name);
    void removeExaminingDoctor(int position);
    // Only the doctor boxes whose department box shows that department change.
    void addRequestingDoctor(const QString& department, const QString& doctor);
    void removeRequestingDoctor(const QString& department, const QString& doctor);

private:
    QList<QComboBox*> departmentBoxes() const;
    QList<QComboBox*> examiningDoctorBoxes() const;
    QList<QComboBox*> doctorBoxesShowing(const QString& department) const;

    Form m_form;
};

}  // namespace lumeso::ui
