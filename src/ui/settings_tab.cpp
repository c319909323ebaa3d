// The settings tab: name lists, password, report options, capture method and the two
// display switches. Every change is written through Settings at once.
#include "ui/main_window.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "ui/combo_lists.h"
#include "ui/dialogs.h"
#include "ui/window_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace lumeso::ui {

namespace {

// The mode boxes for departments and department doctors are matched by their item text, so these
// strings must equal the items exactly. The examining doctors' box is matched by index instead.
const QString kAdd = QStringLiteral("增加");
const QString kDelete = QStringLiteral("删除");

// Scans from the end, so the last match wins. For example, ["张", "李", "张"] with "张" gives 2. No
// match gives -1.
int lastPosition(const QStringList& names, const QString& name, Qt::CaseSensitivity sensitivity) {
    for (qsizetype position = names.size() - 1; position >= 0; --position)
        if (names[position].compare(name, sensitivity) == 0) return static_cast<int>(position);
    return -1;
}

// Drops every entry that equals QString(), which covers both null and empty strings.
QStringList withoutEmpty(QStringList names) {
    names.removeAll(QString());
    return names;
}

}  // namespace

QList<QComboBox*> MainWindow::departmentBoxes() const {
    return {control<QComboBox>(QStringLiteral("送检科室组合框")), control<QComboBox>(QStringLiteral("送检科室设置组合框")),
            control<QComboBox>(QStringLiteral("送检科室选择组合框"))};
}

QList<QComboBox*> MainWindow::examiningDoctorBoxes() const {
    return {control<QComboBox>(QStringLiteral("检查医师组合框")), control<QComboBox>(QStringLiteral("超声医师设置组合框"))};
}

// Appends in stored order, so a position in Settings' lists matches an item's position in these
// boxes. The export box is one higher because "所有科" comes first. The removals below rely on this.
void MainWindow::fillNameLists() {
    for (const QString& department : m_context.settings.departments()) addDepartmentToBoxes(department);
    for (const QString& name : m_context.settings.examiningDoctors()) addExaminingDoctorToBoxes(name);
}

void MainWindow::addDepartmentToBoxes(const QString& department) {
    for (QComboBox* box : departmentBoxes()) appendKeepingText(box, department);
    // The export box is kept out of departmentBoxes because its positions are offset by one.
    appendKeepingText(control<QComboBox>(QStringLiteral("导出科组合框")), department);
}

void MainWindow::removeDepartmentFromBoxes(int position) {
    for (QComboBox* box : departmentBoxes()) removeKeepingText(box, position);
    // The export box lists "所有科" first.
    removeKeepingText(control<QComboBox>(QStringLiteral("导出科组合框")), position + 1);
}

void MainWindow::addExaminingDoctorToBoxes(const QString& name) {
    for (QComboBox* box : examiningDoctorBoxes()) appendKeepingText(box, name);
}

void MainWindow::changeExaminingDoctors() {
    app::Settings& settings = m_context.settings;
    const QString name = text::removeSpaces(control<QComboBox>(QStringLiteral("超声医师设置组合框"))->currentText());
    // An empty name is reported before the mode is looked at. A mode index other than 0 or 1, such
    // as -1 for nothing chosen, then does nothing and shows nothing.
    if (name.isEmpty()) {
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kNameMissing);
        return;
    }
    const int mode = control<QComboBox>(QStringLiteral("超声增删组合框"))->currentIndex();
    if (mode == 0) {
        // QStringList::contains compares case-sensitively by default, like the lookup used for
        // removal below.
        if (settings.examiningDoctors().contains(name)) {
            m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDoctorExists);
            return;
        }
        settings.addExaminingDoctor(name);
        addExaminingDoctorToBoxes(name);
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDoctorAdded);
    } else if (mode == 1) {
        if (!settings.examiningDoctors().contains(name)) {
            m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDoctorAbsent);
            return;
        }
        // The file loses every occurrence of the name, so the boxes do too.
        for (int position; (position = lastPosition(settings.examiningDoctors(), name, Qt::CaseSensitive)) >= 0;) {
            for (QComboBox* box : examiningDoctorBoxes()) removeKeepingText(box, position);
            settings.removeExaminingDoctor(name);
        }
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDoctorRemoved);
    }
}

void MainWindow::changeDepartments() {
    app::Settings& settings = m_context.settings;
    const QString department = text::removeSpaces(control<QComboBox>(QStringLiteral("送检科室设置组合框"))->currentText());
    // An empty department returns silently, without a notice.
    if (department.isEmpty()) return;
    const QString mode = control<QComboBox>(QStringLiteral("送检科室增删组合框"))->currentText();
    if (mode == kAdd) {
        if (settings.hasDepartment(department)) {
            m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDepartmentExists);
            return;
        }
        settings.addDepartment(department);
        addDepartmentToBoxes(department);
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDepartmentAdded);
    } else if (mode == kDelete) {
        // The position is found case-insensitively and before removal, because after removal the
        // name is no longer in the list.
        const int position = lastPosition(settings.departments(), department, Qt::CaseInsensitive);
        if (position < 0) {
            m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDepartmentAbsent);
            return;
        }
        settings.removeDepartment(department);
        removeDepartmentFromBoxes(position);
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDepartmentRemoved);
    }
}

void MainWindow::onSettingsDepartmentChosen(int item) {
    const QString department = control<QComboBox>(QStringLiteral("送检科室选择组合框"))->itemText(item);
    refillKeepingText(control<QComboBox>(QStringLiteral("送检医师选择组合框")),
                      withoutEmpty(m_context.settings.departmentDoctors(department)));
}

void MainWindow::changeDepartmentDoctors() {
    app::Settings& settings = m_context.settings;
    const QString department = text::removeSpaces(control<QComboBox>(QStringLiteral("送检科室选择组合框"))->currentText());
    auto* doctorBox = control<QComboBox>(QStringLiteral("送检医师选择组合框"));
    const QString doctor = text::removeSpaces(doctorBox->currentText());
    // The department is checked before the doctor, so with both empty only kChooseDepartment is
    // shown.
    if (department.isEmpty()) {
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kChooseDepartment);
        return;
    }
    if (doctor.isEmpty()) {
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kChooseDoctor);
        return;
    }
    const QStringList doctors = settings.departmentDoctors(department);
    const QString mode = control<QComboBox>(QStringLiteral("送检医师增删组合框"))->currentText();
    auto* formDoctors = control<QComboBox>(QStringLiteral("送检医师组合框"));
    // The exam form's doctor box changes only while the form's department, with its spaces
    // removed, is the one being edited.
    const bool formShowsDepartment =
        text::removeSpaces(control<QComboBox>(QStringLiteral("送检科室组合框"))->currentText()) == department;
    // Adding a doctor already listed, deleting one not listed, or having no mode chosen does
    // nothing and shows nothing.
    if (mode == kAdd && !doctors.contains(doctor)) {
        // Taken before the add, because after it the department is listed and would no longer
        // count as new.
        const bool newDepartment = !settings.hasDepartment(department);
        settings.addDepartmentDoctor(department, doctor);
        // A department typed here becomes a listed department, in every box.
        if (newDepartment) addDepartmentToBoxes(department);
        appendKeepingText(doctorBox, doctor);
        if (formShowsDepartment) appendKeepingText(formDoctors, doctor);
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDepartmentDoctorAdded);
    } else if (mode == kDelete && doctors.contains(doctor)) {
        settings.removeDepartmentDoctor(department, doctor);
        // Removes by name, so only the last matching item goes even when the name appears more
        // than once.
        removeLastKeepingText(doctorBox, doctor);
        if (formShowsDepartment) removeLastKeepingText(formDoctors, doctor);
        m_context.dialogs.information(this, texts::kTitleDone, texts::kDepartmentDoctorRemoved);
    }
}

void MainWindow::changePassword() {
    auto* old = control<QLineEdit>(QStringLiteral("原密码编辑框"));
    auto* fresh = control<QLineEdit>(QStringLiteral("新密码编辑框"));
    auto* confirmation = control<QLineEdit>(QStringLiteral("再确认编辑框"));
    // The old password is compared with its spaces removed, as the new one is stored.
    if (!m_context.settings.checkPassword(text::removeSpaces(old->text()))) {
        m_context.dialogs.information(this, texts::kTitleNotice, texts::kOldPasswordWrong);
        old->clear();
        old->setFocus();
        return;
    }
    const QString password = text::removeSpaces(fresh->text());
    if (password != text::removeSpaces(confirmation->text())) {
        m_context.dialogs.information(this, texts::kTitleNotice, texts::kNewPasswordsDiffer);
        fresh->clear();
        confirmation->clear();
        fresh->setFocus();
        return;
    }
    m_context.settings.setPassword(password);
    m_context.dialogs.notice(this, texts::kTitleNotice, texts::kPasswordChanged);
    for (QLineEdit* box : {old, fresh, confirmation}) box->clear();
}

void MainWindow::changeReportTitle() {
    const QString title = text::removeSpaces(control<QLineEdit>(QStringLiteral("报告单标题编辑框"))->text());
    m_context.settings.setReportTitle(title);
    m_context.dialogs.notice(this, texts::kTitleNotice, title.isEmpty() ? texts::kTitleDefault : texts::kTitleSet);
}

// Stores the choice, then shows or hides "个人模板按钮" to match it.
void MainWindow::showTemplateButton(bool shown) {
    m_context.settings.setTemplateButtonShown(shown);
    control<QWidget>(QStringLiteral("个人模板按钮"))->setVisible(shown);
}

// Ticking only asks for the logo window; unticking stores LogoChoice::None.
void MainWindow::onLogoBoxClicked(bool checked) {
    if (checked) {
        emit logoWindowRequested();
        return;
    }
    m_context.settings.setLogoChoice(app::LogoChoice::None);
}

}  // namespace lumeso::ui
