// The exam form of the diagnosis tab: patient fields, their menus, the department and
// requesting doctor boxes, the report boxes, "新建" and "记录备案".
#include "ui/main_window.h"

#include "app/name_learning.h"
#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam_store.h"
#include "ui/combo_lists.h"
#include "ui/num_lock.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumeso::ui {

namespace {

bool isPress(QEvent* event, Qt::MouseButton button) {
    return event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == button;
}

bool isRelease(QEvent* event, Qt::MouseButton button) {
    return event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == button;
}

QPoint globalPos(QEvent* event) { return static_cast<QMouseEvent*>(event)->globalPosition().toPoint(); }

// The report box whose text a caption label's double click empties.
QString boxOfCaption(const QString& caption) {
    if (caption == QStringLiteral("超声所见透明标签")) return QStringLiteral("超声所见编辑框");
    if (caption == QStringLiteral("超声提示透明标签")) return QStringLiteral("超声提示编辑框");
    if (caption == QStringLiteral("备注透明标签")) return QStringLiteral("备注编辑框");
    // Any other role gives an empty text, which handleMouse treats as no caption.
    return {};
}

}  // namespace

// The event of a watched control is dispatched by role name. The checks run in order, the first
// match decides, and returning true consumes the event. The sex field's FocusIn is handled before
// its click branch, and the report boxes return before the caption lookup is reached.
bool MainWindow::handleMouse(const QString& role, QEvent* event) {
    // On focus, a blank sex field becomes 男; focus events return here and never reach the click
    // branch.
    if (role == QStringLiteral("性别编辑框") && event->type() == QEvent::FocusIn) {
        auto* sex = control<QLineEdit>(role);
        if (text::removeSpaces(sex->text()).isEmpty()) sex->setText(texts::kMale);
        return false;
    }
    if (role == QStringLiteral("性别编辑框") || role == QStringLiteral("性别标签")) {
        // A left press toggles the sex and a double click then sets 女; both return false, so the
        // control still gets the click.
        if (isPress(event, Qt::LeftButton)) toggleSex();
        if (event->type() == QEvent::MouseButtonDblClick)
            control<QLineEdit>(QStringLiteral("性别编辑框"))->setText(texts::kFemale);
        return false;
    }
    if (role == QStringLiteral("年龄编辑框") && isPress(event, Qt::LeftButton)) {
        switchNumLockOn();
        return false;
    }
    if ((role == QStringLiteral("年龄标签") || role == QStringLiteral("岁标签")) && isPress(event, Qt::RightButton)) {
        m_ageMenu->popup(globalPos(event));
        return true;
    }
    if (role == QStringLiteral("地址标签") && isPress(event, Qt::RightButton)) {
        m_addressMenu->popup(globalPos(event));
        return true;
    }
    // When the department list is shown, the department shown at that moment is kept for
    // onDepartmentChosen.
    if (role == QStringLiteral("送检科室组合框") && event->type() == QEvent::Show) {
        rememberDepartment();
        return false;
    }
    const bool remarks = role == QStringLiteral("备注编辑框");
    if (role == QStringLiteral("超声所见编辑框") || role == QStringLiteral("超声提示编辑框") || remarks) {
        // The remarks box reacts on a right release, the other two boxes on a right press; any
        // other event on the three boxes returns unhandled.
        if (remarks ? isRelease(event, Qt::RightButton) : isPress(event, Qt::RightButton)) {
            popupReportMenu(role, globalPos(event));
            return true;
        }
        return false;
    }
    if (const QString box = boxOfCaption(role); !box.isEmpty() && event->type() == QEvent::MouseButtonDblClick) {
        control<QPlainTextEdit>(box)->clear();
        return true;
    }
    if (role == QStringLiteral("新建按钮") && isPress(event, Qt::RightButton)) {
        startNewExam(true);
        return true;
    }
    // The right press only resets the caption, without filing.
    if (role == QStringLiteral("记录备案按钮") && isPress(event, Qt::RightButton)) {
        control<QPushButton>(role)->setText(texts::kArchiveIdle);
        return true;
    }
    // While the password box shows its hint text, a left press empties it and switches to hidden
    // echo; the press is not consumed, so the box still takes focus.
    if (role == QStringLiteral("登陆码编辑框") && isPress(event, Qt::LeftButton)) {
        auto* password = control<QLineEdit>(role);
        if (password->text() == texts::kNoPasswordHint) {
            password->clear();
            password->setEchoMode(QLineEdit::Password);
        }
    }
    return false;
}

void MainWindow::toggleSex() {
    auto* sex = control<QLineEdit>(QStringLiteral("性别编辑框"));
    sex->setText(sex->text() == texts::kMale ? texts::kFemale : texts::kMale);
}

void MainWindow::setAddressLabel(int index) {
    const QString label = app::Settings::addressLabelText(index);
    control<QLabel>(QStringLiteral("地址标签"))->setText(label);
    applyAddressGeometry(label);
    m_context.settings.setAddressLabelIndex(index);
}

// Each part of the geometry that is absent keeps the control's current value; the label changes
// only its width, and every control keeps its y and height.
void MainWindow::applyAddressGeometry(const QString& labelText) {
    const AddressGeometry geometry = addressGeometry(m_layout, labelText);
    auto* label = control<QLabel>(QStringLiteral("地址标签"));
    label->resize(geometry.labelWidth, label->height());
    auto* address = control<QLineEdit>(QStringLiteral("地址编辑框"));
    address->setGeometry(geometry.addressLeft, address->y(), geometry.addressWidth.value_or(address->width()),
                         address->height());
    auto* departmentLabel = control<QLabel>(QStringLiteral("科室标签"));
    departmentLabel->move(geometry.departmentLabelLeft.value_or(departmentLabel->x()), departmentLabel->y());
    auto* department = control<QComboBox>(QStringLiteral("送检科室组合框"));
    department->setGeometry(geometry.departmentLeft.value_or(department->x()), department->y(),
                            geometry.departmentWidth.value_or(department->width()), department->height());
}

void MainWindow::rememberDepartment() {
    m_rememberedDepartment = text::removeSpaces(control<QComboBox>(QStringLiteral("送检科室组合框"))->currentText());
}

void MainWindow::onDepartmentChosen(int item) {
    const QString chosen = control<QComboBox>(QStringLiteral("送检科室组合框"))->itemText(item);
    // The typed doctor is dropped only when a department was remembered and differs from the
    // chosen one. For example, remembered empty and chosen A keeps the text; remembered B and
    // chosen A clears it.
    const bool otherDepartment = !m_rememberedDepartment.isEmpty() && m_rememberedDepartment != chosen;
    fillRequestingDoctors(chosen, !otherDepartment);
    showHint(paperHint(m_context.settings.paperA4()));
}

void MainWindow::onDepartmentTyped(const QString& typed) {
    // While the department box lists no items, typing changes nothing.
    if (control<QComboBox>(QStringLiteral("送检科室组合框"))->count() == 0) return;
    const QString department = text::removeSpaces(typed);
    // An empty or known department lists its doctors and keeps the typed doctor; an unknown one
    // empties the doctor list but keeps the typed text.
    if (department.isEmpty() || m_context.settings.hasDepartment(department)) {
        fillRequestingDoctors(department, true);
    } else {
        refillKeepingText(control<QComboBox>(QStringLiteral("送检医师组合框")), {});
    }
    showHint(paperHint(m_context.settings.paperA4()));
}

void MainWindow::fillRequestingDoctors(const QString& department, bool keepText) {
    auto* doctor = control<QComboBox>(QStringLiteral("送检医师组合框"));
    // refillKeepingText swaps the items without touching the edit text; keepText false then clears
    // it.
    refillKeepingText(doctor, m_context.settings.departmentDoctors(department));
    if (!keepText) doctor->setEditText({});
}

void MainWindow::popupReportMenu(const QString& box, QPoint globalPos) {
    // Only the 清空 item of the clicked box stays visible.
    for (auto clear = m_clearActions.cbegin(); clear != m_clearActions.cend(); ++clear)
        clear.value()->setVisible(clear.key() == box);
    m_reportMenu->popup(globalPos);
}

void MainWindow::startNewExam(bool withCapture) {
    emit newExamStarted(withCapture);
    // The picture boards are emptied only for the left click; the right click keeps them for the
    // capture.
    if (!withCapture) {
        control<QLabel>(QStringLiteral("诊断画板"))->clear();
        control<QLabel>(QStringLiteral("模拟诊断画板"))->clear();
    }
    for (const QString& role : {QStringLiteral("姓名编辑框"), QStringLiteral("性别编辑框"), QStringLiteral("年龄编辑框"), QStringLiteral("地址编辑框")})
        control<QLineEdit>(role)->clear();
    for (const QString& role : {QStringLiteral("超声所见编辑框"), QStringLiteral("超声提示编辑框"), QStringLiteral("备注编辑框")})
        control<QPlainTextEdit>(role)->clear();
    control<QPushButton>(QStringLiteral("记录备案按钮"))->setText(texts::kArchiveIdle);
    control<QLineEdit>(QStringLiteral("姓名编辑框"))->setFocus();
    // A capture is requested only while video is running.
    if (withCapture && m_videoRunning) emit captureRequested();
}

void MainWindow::restoreArchiveCaption() {
    control<QPushButton>(QStringLiteral("记录备案按钮"))->setText(texts::kArchiveIdle);
}

void MainWindow::archiveExam() {
    auto* button = control<QPushButton>(QStringLiteral("记录备案按钮"));
    // Pending events are processed before the caption changes to the failure text, which stays if
    // the store gives no index.
    QApplication::processEvents();
    button->setText(texts::kArchiveFailed);
    records::ExamForm exam;
    exam.date = control<QDateTimeEdit>(QStringLiteral("检查日期框"))->dateTime();
    exam.name = control<QLineEdit>(QStringLiteral("姓名编辑框"))->text();
    exam.sex = control<QLineEdit>(QStringLiteral("性别编辑框"))->text();
    exam.age = control<QLineEdit>(QStringLiteral("年龄编辑框"))->text();
    exam.ageUnit = control<QLabel>(QStringLiteral("岁标签"))->text();
    exam.addressLabel = control<QLabel>(QStringLiteral("地址标签"))->text();
    exam.address = control<QLineEdit>(QStringLiteral("地址编辑框"))->text();
    exam.department = control<QComboBox>(QStringLiteral("送检科室组合框"))->currentText();
    exam.description = text::toStoredLineBreaks(control<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->toPlainText());
    exam.conclusion = text::toStoredLineBreaks(control<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->toPlainText());
    exam.remarks = text::toStoredLineBreaks(control<QPlainTextEdit>(QStringLiteral("备注编辑框"))->toPlainText());
    exam.requestingDoctor = control<QComboBox>(QStringLiteral("送检医师组合框"))->currentText();
    exam.examiningDoctor = control<QComboBox>(QStringLiteral("检查医师组合框"))->currentText();
    exam.picture = control<QLabel>(QStringLiteral("模拟诊断画板"))->pixmap().toImage();
    // An empty optional means the exam was not filed, and the button then keeps the failure
    // caption.
    const std::optional<int> index = m_context.store.archive(exam);
    if (!index) return;
    QApplication::processEvents();
    emit examArchived(*index);
    // Names are learned with spaces removed.
    learnNames(text::removeSpaces(exam.department), text::removeSpaces(exam.requestingDoctor),
               text::removeSpaces(exam.examiningDoctor));
    button->setText(texts::kArchiveDone);
}

void MainWindow::learnNames(const QString& department, const QString& requestingDoctor,
                            const QString& examiningDoctor) {
    const app::LearnedNames learned =
        app::learnNames(m_context.settings, department, requestingDoctor, examiningDoctor);
    // Each non-empty learned name is added to the boxes that list it.
    if (!learned.department.isEmpty()) addDepartmentToBoxes(learned.department);
    if (!learned.requestingDoctor.isEmpty()) {
        appendKeepingText(control<QComboBox>(QStringLiteral("送检医师组合框")), learned.requestingDoctor);
        // The requesting doctor also goes into the selection box, but only when that box's
        // department, spaces removed, is the department just filed.
        if (text::removeSpaces(control<QComboBox>(QStringLiteral("送检科室选择组合框"))->currentText()) == department)
            appendKeepingText(control<QComboBox>(QStringLiteral("送检医师选择组合框")), learned.requestingDoctor);
    }
    if (!learned.examiningDoctor.isEmpty()) addExaminingDoctorToBoxes(learned.examiningDoctor);
}

}  // namespace lumeso::ui
