/*
 * Gives the settings tab its behaviour on top of a Form. The constructor limits the name boxes,
 * shows the stored settings and only then connects the controls. Each name list's "确定" goes
 * through changeList, which uses listStep to call Settings' add or remove. The resulting change
 * then updates NameListBoxes, and report turns it into a dialog through listMessage. The other
 * controls each write one setting. A failed write emits settingNotSaved, and the choice's own
 * signal, where one exists, is still emitted so the rest of the window follows. The capture method
 * appears both as radio buttons and as the capture button's menu, and showCaptureCardMode keeps
 * the two in step.
 */
#include "ui/settings/settings_tab_view.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "records/schema.h"
#include "ui/dialogs.h"
#include "ui/gbk_byte_limit.h"
#include "ui/name_list_boxes.h"
#include "ui/settings/list_change_rules.h"
#include "ui/window_texts.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace lumeso::ui {

namespace {

// QString() compares equal to both null and empty strings, so every blank entry is dropped and no
// blank item is offered.
QStringList withoutEmpty(QStringList names) {
    names.removeAll(QString());
    return names;
}

}  // namespace

SettingsTabView::SettingsTabView(Form form, app::Settings& settings, app::LoginPassword& loginPassword,
                                 Dialogs& dialogs, NameListBoxes& names)
    : QObject(form.root()), m_form(form), m_settings(settings), m_loginPassword(loginPassword), m_dialogs(dialogs),
      m_names(names) {
    // The menu has to exist before showCaptureCardMode, which checks one of its actions; otherwise
    // the action pointers would still be null.
    buildCaptureMenu();
    // Names entered here are offered in the exam form, whose boxes hold no more.
    for (const auto& [role, column] : {std::pair{roles::超声医师设置组合框, records::kExaminingDoctor},
                                       std::pair{roles::送检科室设置组合框, records::kDepartment},
                                       std::pair{roles::送检科室选择组合框, records::kDepartment},
                                       std::pair{roles::送检医师选择组合框, records::kRequestingDoctor}})
        GbkByteLimit::apply(m_form.control(role), records::kColumns.at(column).maxBytes);
    showReportFontSize(settings.reportFontSize());
    m_form.control(roles::报告单标题编辑框)->setText(settings.reportTitle());
    showStoredPaper();
    // Item 0 is the colour report, matching the item == 0 test when the box is activated.
    m_form.control(roles::报告类型组合框)->setCurrentIndex(settings.colourReport() ? 0 : 1);
    // The mode boxes start with nothing chosen.
    for (auto role : {roles::超声增删组合框, roles::送检科室增删组合框, roles::送检医师增删组合框})
        m_form.control(role)->setCurrentIndex(-1);
    // The logo box starts ticked whatever logo choice is stored. Only unticking it writes a
    // choice.
    m_form.control(roles::显示标志选择框)->setChecked(true);
    showCaptureCardMode(settings.captureCardMode());
    m_form.control(roles::显示个人模板按钮选择框)->setChecked(settings.templateButtonShown());
    for (auto role : {roles::原密码编辑框, roles::新密码编辑框, roles::再确认编辑框})
        m_form.control(role)->setEchoMode(QLineEdit::Password);
    connectControls();
}

void SettingsTabView::buildCaptureMenu() {
    auto* menu = new QMenu(m_form.root());
    menu->setObjectName(texts::kCaptureMenu);
    // By default a QActionGroup makes its checkable actions exclusive, so exactly one capture
    // method appears checked in the menu.
    auto* methods = new QActionGroup(menu);
    // Both actions go through setCaptureCardMode, so choosing from the menu stores the method and
    // updates the radio buttons too.
    m_captureCardAction = menu->addAction(texts::kCaptureCard, this, [this] { setCaptureCardMode(true); });
    m_videoWindowAction = menu->addAction(texts::kCaptureVideoWindow, this, [this] { setCaptureCardMode(false); });
    for (QAction* action : {m_captureCardAction, m_videoWindowAction}) {
        action->setCheckable(true);
        methods->addAction(action);
    }
    auto* captureButton = m_form.control(roles::采集图像按钮);
    // With CustomContextMenu, the button reports a right-click at a point in its own coordinates.
    // That point is mapped to the screen for popup.
    captureButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(captureButton, &QPushButton::customContextMenuRequested, menu, [menu, captureButton](QPoint at) {
        menu->popup(captureButton->mapToGlobal(at));
    });
}

void SettingsTabView::connectControls() {
    connect(
        m_form.control(roles::超声医师确定按钮), &QPushButton::clicked, this, &SettingsTabView::changeExaminingDoctors);
    connect(m_form.control(roles::送检科室确定按钮), &QPushButton::clicked, this, &SettingsTabView::changeDepartments);
    connect(
        m_form.control(roles::送检科室选择组合框), &QComboBox::activated, this, &SettingsTabView::onDepartmentChosen);
    connect(m_form.control(roles::送检医师确定按钮),
            &QPushButton::clicked,
            this,
            &SettingsTabView::changeDepartmentDoctors);
    connect(m_form.control(roles::密码修改确定按钮), &QPushButton::clicked, this, &SettingsTabView::changePassword);
    connect(
        m_form.control(roles::报告单标题确定按钮), &QPushButton::clicked, this, &SettingsTabView::changeReportTitle);
    // activated fires only on a user's choice, unlike currentIndexChanged. The setCurrentIndex
    // calls in the constructor and in showStoredPaper therefore write nothing.
    connect(m_form.control(roles::报告类型组合框), &QComboBox::activated, this, [this](int item) {
        if (!m_settings.setColourReport(item == 0))
            emit settingNotSaved();
    });
    connect(m_form.control(roles::报告纸张组合框), &QComboBox::activated, this, [this](int item) {
        // Item 1 is A4; item 0 is the other paper.
        setPaperA4(item == 1);
    });
    connect(m_form.control(roles::字体大小组合框), &QComboBox::activated, this, [this](int item) {
        // Index -1, or an item past the end of kFontSizes, is ignored without writing.
        if (item < 0 || item >= static_cast<int>(kFontSizes.size()))
            return;
        const int points = kFontSizes[static_cast<std::size_t>(item)];
        if (!m_settings.setReportFontSize(points))
            emit settingNotSaved();
        // Emitted even when the write failed, so the window still follows the choice.
        emit reportFontSizeChosen(points);
    });
    // The focus leaves the radio buttons, or the arrow keys would switch the method unseen.
    for (const bool captureCard : {true, false}) {
        const roles::Role<QRadioButton> role = captureCard ? roles::采集卡取图单选框 : roles::视频框取图单选框;
        connect(m_form.control(role), &QRadioButton::clicked, this, [this, captureCard] {
            setCaptureCardMode(captureCard);
            m_form.control(roles::主高级选择夹)->setFocus();
        });
    }
    connect(m_form.control(roles::显示个人模板按钮选择框), &QCheckBox::clicked, this, [this](bool shown) {
        if (!m_settings.setTemplateButtonShown(shown))
            emit settingNotSaved();
        emit templateButtonShown(shown);
    });
    // Ticking only asks for the logo window and writes nothing here; unticking stores
    // LogoChoice::None.
    connect(m_form.control(roles::显示标志选择框), &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            emit logoWindowRequested();
        else if (!m_settings.setLogoChoice(app::LogoChoice::None))
            emit settingNotSaved();
    });
}

void SettingsTabView::setPaperA4(bool a4) {
    if (!m_settings.setPaperA4(a4))
        emit settingNotSaved();
    // The box is reset from Settings rather than from a4, so it shows what Settings now reports.
    showStoredPaper();
    emit hint(paperHint(a4));
}

void SettingsTabView::showStoredPaper() {
    m_form.control(roles::报告纸张组合框)->setCurrentIndex(m_settings.paperA4() ? 1 : 0);
}

void SettingsTabView::showReportFontSize(int points) {
    m_form.control(roles::字体大小组合框)->setCurrentIndex(fontSizeItem(points));
}

// Called from the radio buttons, from the menu and from outside this tab; each path stores the
// choice, updates both views and emits the choice.
void SettingsTabView::setCaptureCardMode(bool captureCard) {
    if (!m_settings.setCaptureCardMode(captureCard))
        emit settingNotSaved();
    showCaptureCardMode(captureCard);
    emit captureMethodChosen(captureCard);
}

void SettingsTabView::showCaptureCardMode(bool captureCard) {
    m_form.control(captureCard ? roles::采集卡取图单选框 : roles::视频框取图单选框)->setChecked(true);
    (captureCard ? m_captureCardAction : m_videoWindowAction)->setChecked(true);
}

void SettingsTabView::report(NameList list, const app::ListChange& change) {
    // NotEncodable is handled before listMessage because its words need the offending characters
    // carried in the change.
    if (change.outcome == app::ListOutcome::NotEncodable) {
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, gbk::unencodableMessage(change.unencodable));
        return;
    }
    const std::optional<ListMessage> message = listMessage(list, change.outcome);
    if (!message)
        return;
    // A change that was made gets an information box titled kTitleDone; everything else gets a
    // notice.
    if (message->done)
        m_dialogs.information(m_form.root(), texts::kTitleDone, message->text);
    else
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, message->text);
}

std::optional<app::ListChange> SettingsTabView::changeList(NameList list, roles::Role<QComboBox> modeBox,
                                                           const QString& department, const QString& name,
                                                           const std::function<app::ListChange()>& add,
                                                           const std::function<app::ListChange()>& remove) {
    // The add and remove callables run only for the Add and Remove steps, so no other step writes
    // anything. Callers pass lambdas that capture locals by reference, which is valid because the
    // calls happen before changeList returns.
    const ListMode mode = listModeAt(m_form.control(modeBox)->currentIndex());
    switch (listStep(list, mode, department, name)) {
    case ListStep::Add:
        return add();
    case ListStep::Remove:
        return remove();
    case ListStep::AskForMode:
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kChooseAddOrDelete);
        break;
    case ListStep::SayEmptyName:
        // A change holding only the outcome is enough here, because report looks only at the
        // outcome. The same EmptyName outcome reads differently per list, for example kNameMissing
        // for the examining doctors and kChooseDoctor for the department doctors.
        report(list, {app::ListOutcome::EmptyName});
        break;
    case ListStep::SayEmptyDepartment:
        report(list, {app::ListOutcome::EmptyDepartment});
        break;
    }
    return std::nullopt;
}

void SettingsTabView::changeExaminingDoctors() {
    const QString name = m_form.control(roles::超声医师设置组合框)->currentText();
    const std::optional<app::ListChange> change = changeList(
        NameList::ExaminingDoctors,
        roles::超声增删组合框,
        {},
        name,
        [&] { return m_settings.addExaminingDoctor(name); },
        [&] { return m_settings.removeExaminingDoctor(name); });
    if (!change)
        return;
    // The boxes get the name with its spaces removed, the same form listStep checked.
    if (change->outcome == app::ListOutcome::Added)
        m_names.addExaminingDoctor(text::removeSpaces(name));
    // Each position that Settings reports as removed is removed from the boxes in the order given,
    // so a name listed twice leaves the boxes twice.
    for (qsizetype position : change->removedPositions)
        m_names.removeExaminingDoctor(static_cast<int>(position));
    report(NameList::ExaminingDoctors, *change);
}

void SettingsTabView::changeDepartments() {
    const QString department = m_form.control(roles::送检科室设置组合框)->currentText();
    // The department is passed both as department and as name. For the Departments list, listStep
    // checks neither, so an empty department without a mode leads to AskForMode.
    const std::optional<app::ListChange> change = changeList(
        NameList::Departments,
        roles::送检科室增删组合框,
        department,
        department,
        [&] { return m_settings.addDepartment(department); },
        [&] { return m_settings.removeDepartment(department); });
    if (!change)
        return;
    if (change->outcome == app::ListOutcome::Added)
        m_names.addDepartment(text::removeSpaces(department));
    for (qsizetype position : change->removedPositions)
        m_names.removeDepartment(static_cast<int>(position));
    report(NameList::Departments, *change);
}

void SettingsTabView::onDepartmentChosen(int item) {
    // The doctor typed or chosen for the former department does not carry over.
    const QString department = m_form.control(roles::送检科室选择组合框)->itemText(item);
    auto* doctors = m_form.control(roles::送检医师选择组合框);
    doctors->clear();
    doctors->addItems(withoutEmpty(m_settings.departmentDoctors(department)));
    // Adding items to an empty combo box makes item 0 current. Resetting the index and the edit
    // text leaves the box showing no doctor.
    doctors->setCurrentIndex(-1);
    doctors->clearEditText();
}

void SettingsTabView::changeDepartmentDoctors() {
    const QString department = m_form.control(roles::送检科室选择组合框)->currentText();
    const QString doctor = m_form.control(roles::送检医师选择组合框)->currentText();
    const std::optional<app::ListChange> change = changeList(
        NameList::DepartmentDoctors,
        roles::送检医师增删组合框,
        department,
        doctor,
        [&] { return m_settings.addDepartmentDoctor(department, doctor); },
        [&] { return m_settings.removeDepartmentDoctor(department, doctor); });
    if (!change)
        return;
    const QString shownDepartment = text::removeSpaces(department);
    const QString shownDoctor = text::removeSpaces(doctor);
    // A department typed here becomes a listed department, in every box.
    if (change->departmentAdded)
        m_names.addDepartment(shownDepartment);
    if (change->outcome == app::ListOutcome::Added)
        m_names.addRequestingDoctor(shownDepartment, shownDoctor);
    // Requesting doctors are removed by name, once per reported position. For example, two
    // positions remove the doctor twice from that department's boxes.
    for (qsizetype copy = 0; copy < change->removedPositions.size(); ++copy)
        m_names.removeRequestingDoctor(shownDepartment, shownDoctor);
    report(NameList::DepartmentDoctors, *change);
}

void SettingsTabView::changePassword() {
    auto* old = m_form.control(roles::原密码编辑框);
    auto* fresh = m_form.control(roles::新密码编辑框);
    auto* confirmation = m_form.control(roles::再确认编辑框);
    // The old password goes to matches as typed. The new password and its confirmation are
    // compared, and stored, with their spaces removed.
    if (!m_loginPassword.matches(old->text())) {
        m_dialogs.information(m_form.root(), texts::kTitleNotice, texts::kOldPasswordWrong);
        old->clear();
        old->setFocus();
        return;
    }
    const QString password = text::removeSpaces(fresh->text());
    if (password != text::removeSpaces(confirmation->text())) {
        m_dialogs.information(m_form.root(), texts::kTitleNotice, texts::kNewPasswordsDiffer);
        fresh->clear();
        confirmation->clear();
        fresh->setFocus();
        return;
    }
    // A failed change keeps all three boxes filled, so the user can try again.
    if (!m_loginPassword.change(password)) {
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kPasswordNotSaved);
        return;
    }
    m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kPasswordChanged);
    for (QLineEdit* box : {old, fresh, confirmation})
        box->clear();
}

void SettingsTabView::changeReportTitle() {
    const QString title = text::removeSpaces(m_form.control(roles::报告单标题编辑框)->text());
    // The title is checked, with its spaces removed, for characters that GBK cannot encode before
    // anything is written. The notice names those characters.
    if (const QString unencodable = gbk::unencodable(title); !unencodable.isEmpty()) {
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, gbk::unencodableMessage(unencodable));
        return;
    }
    if (!m_settings.setReportTitle(title)) {
        emit settingNotSaved();
        return;
    }
    // An empty title is stored like any other, and the notice says the default title is back in
    // use.
    m_dialogs.notice(m_form.root(), texts::kTitleNotice, title.isEmpty() ? texts::kTitleDefault : texts::kTitleSet);
}

}  // namespace lumeso::ui
