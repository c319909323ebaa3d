#include "ui/settings/settings_tab_view.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "ui/combo_lists.h"
#include "ui/dialogs.h"
#include "ui/name_list_boxes.h"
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

const QString kAdd = QStringLiteral("增加");
const QString kDelete = QStringLiteral("删除");

int lastPosition(const QStringList& names, const QString& name, Qt::CaseSensitivity sensitivity) {
    for (qsizetype position = names.size() - 1; position >= 0; --position)
        if (names[position].compare(name, sensitivity) == 0) return static_cast<int>(position);
    return -1;
}

QStringList withoutEmpty(QStringList names) {
    names.removeAll(QString());
    return names;
}

}  // namespace

SettingsTabView::SettingsTabView(Form form, app::Settings& settings, Dialogs& dialogs, NameListBoxes& names)
    : QObject(form.root), m_form(form), m_settings(settings), m_dialogs(dialogs), m_names(names) {
    buildCaptureMenu();
    showReportFontSize(settings.reportFontSize());
    m_form.control<QLineEdit>(roles::报告单标题编辑框)->setText(settings.reportTitle());
    showStoredPaper();
    m_form.control<QComboBox>(roles::报告类型组合框)->setCurrentIndex(settings.colourReport() ? 0 : 1);
    // The mode boxes start with nothing chosen.
    for (roles::Role role : {roles::超声增删组合框, roles::送检科室增删组合框, roles::送检医师增删组合框})
        m_form.control<QComboBox>(role)->setCurrentIndex(-1);
    m_form.control<QCheckBox>(roles::显示标志选择框)->setChecked(true);
    showCaptureCardMode(settings.captureCardMode());
    m_form.control<QCheckBox>(roles::显示个人模板按钮选择框)->setChecked(settings.templateButtonShown());
    connectControls();
}

void SettingsTabView::buildCaptureMenu() {
    auto* menu = new QMenu(m_form.root);
    menu->setObjectName(texts::kCaptureMenu);
    auto* methods = new QActionGroup(menu);
    m_captureCardAction = menu->addAction(texts::kCaptureCard, this, [this] { setCaptureCardMode(true); });
    m_videoWindowAction = menu->addAction(texts::kCaptureVideoWindow, this, [this] { setCaptureCardMode(false); });
    for (QAction* action : {m_captureCardAction, m_videoWindowAction}) {
        action->setCheckable(true);
        methods->addAction(action);
    }
    auto* captureButton = m_form.control<QPushButton>(roles::采集图像按钮);
    captureButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(captureButton, &QPushButton::customContextMenuRequested, menu,
            [menu, captureButton](QPoint at) { menu->popup(captureButton->mapToGlobal(at)); });
}

void SettingsTabView::connectControls() {
    connect(m_form.control<QPushButton>(roles::超声医师确定按钮), &QPushButton::clicked, this,
            &SettingsTabView::changeExaminingDoctors);
    connect(m_form.control<QPushButton>(roles::送检科室确定按钮), &QPushButton::clicked, this,
            &SettingsTabView::changeDepartments);
    connect(m_form.control<QComboBox>(roles::送检科室选择组合框), &QComboBox::activated, this,
            &SettingsTabView::onDepartmentChosen);
    connect(m_form.control<QPushButton>(roles::送检医师确定按钮), &QPushButton::clicked, this,
            &SettingsTabView::changeDepartmentDoctors);
    connect(m_form.control<QPushButton>(roles::密码修改确定按钮), &QPushButton::clicked, this,
            &SettingsTabView::changePassword);
    connect(m_form.control<QPushButton>(roles::报告单标题确定按钮), &QPushButton::clicked, this,
            &SettingsTabView::changeReportTitle);
    connect(m_form.control<QComboBox>(roles::报告类型组合框), &QComboBox::activated, this,
            [this](int item) { m_settings.setColourReport(item == 0); });
    connect(m_form.control<QComboBox>(roles::报告纸张组合框), &QComboBox::activated, this,
            [this](int item) { setPaperA4(item == 1); });
    connect(m_form.control<QComboBox>(roles::字体大小组合框), &QComboBox::activated, this, [this](int item) {
        if (item < 0 || item >= static_cast<int>(kFontSizes.size())) return;
        const int points = kFontSizes[static_cast<std::size_t>(item)];
        m_settings.setReportFontSize(points);
        emit reportFontSizeChosen(points);
    });
    connect(m_form.control<QRadioButton>(roles::采集卡取图单选框), &QRadioButton::clicked, this,
            [this] { setCaptureCardMode(true); });
    connect(m_form.control<QRadioButton>(roles::视频框取图单选框), &QRadioButton::clicked, this,
            [this] { setCaptureCardMode(false); });
    connect(m_form.control<QCheckBox>(roles::显示个人模板按钮选择框), &QCheckBox::clicked, this, [this](bool shown) {
        m_settings.setTemplateButtonShown(shown);
        emit templateButtonShown(shown);
    });
    connect(m_form.control<QCheckBox>(roles::显示标志选择框), &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            emit logoWindowRequested();
        else
            m_settings.setLogoChoice(app::LogoChoice::None);
    });
}

void SettingsTabView::setPaperA4(bool a4) {
    m_settings.setPaperA4(a4);
    showStoredPaper();
    emit hint(paperHint(a4));
}

void SettingsTabView::showStoredPaper() {
    m_form.control<QComboBox>(roles::报告纸张组合框)->setCurrentIndex(m_settings.paperA4() ? 1 : 0);
}

void SettingsTabView::showReportFontSize(int points) {
    m_form.control<QComboBox>(roles::字体大小组合框)->setCurrentIndex(fontSizeItem(points));
}

void SettingsTabView::setCaptureCardMode(bool captureCard) {
    m_settings.setCaptureCardMode(captureCard);
    showCaptureCardMode(captureCard);
    emit captureMethodChosen(captureCard);
}

void SettingsTabView::showCaptureCardMode(bool captureCard) {
    m_form.control<QRadioButton>(captureCard ? roles::采集卡取图单选框 : roles::视频框取图单选框)->setChecked(true);
    (captureCard ? m_captureCardAction : m_videoWindowAction)->setChecked(true);
}

void SettingsTabView::changeExaminingDoctors() {
    const QString name = text::removeSpaces(m_form.control<QComboBox>(roles::超声医师设置组合框)->currentText());
    if (name.isEmpty()) {
        m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kNameMissing);
        return;
    }
    const int mode = m_form.control<QComboBox>(roles::超声增删组合框)->currentIndex();
    if (mode == 0) {
        if (m_settings.examiningDoctors().contains(name)) {
            m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kDoctorExists);
            return;
        }
        m_settings.addExaminingDoctor(name);
        m_names.addExaminingDoctor(name);
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDoctorAdded);
    } else if (mode == 1) {
        if (!m_settings.examiningDoctors().contains(name)) {
            m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kDoctorAbsent);
            return;
        }
        // The file loses every occurrence of the name, so the boxes do too.
        for (int position; (position = lastPosition(m_settings.examiningDoctors(), name, Qt::CaseSensitive)) >= 0;) {
            m_names.removeExaminingDoctor(position);
            m_settings.removeExaminingDoctor(name);
        }
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDoctorRemoved);
    }
}

void SettingsTabView::changeDepartments() {
    const QString department = text::removeSpaces(m_form.control<QComboBox>(roles::送检科室设置组合框)->currentText());
    if (department.isEmpty()) return;
    const QString mode = m_form.control<QComboBox>(roles::送检科室增删组合框)->currentText();
    if (mode == kAdd) {
        if (m_settings.hasDepartment(department)) {
            m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kDepartmentExists);
            return;
        }
        m_settings.addDepartment(department);
        m_names.addDepartment(department);
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDepartmentAdded);
    } else if (mode == kDelete) {
        const int position = lastPosition(m_settings.departments(), department, Qt::CaseInsensitive);
        if (position < 0) {
            m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kDepartmentAbsent);
            return;
        }
        m_settings.removeDepartment(department);
        m_names.removeDepartment(position);
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDepartmentRemoved);
    }
}

void SettingsTabView::onDepartmentChosen(int item) {
    const QString department = m_form.control<QComboBox>(roles::送检科室选择组合框)->itemText(item);
    refillKeepingText(m_form.control<QComboBox>(roles::送检医师选择组合框),
                      withoutEmpty(m_settings.departmentDoctors(department)));
}

void SettingsTabView::changeDepartmentDoctors() {
    const QString department = text::removeSpaces(m_form.control<QComboBox>(roles::送检科室选择组合框)->currentText());
    const QString doctor = text::removeSpaces(m_form.control<QComboBox>(roles::送检医师选择组合框)->currentText());
    if (department.isEmpty()) {
        m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kChooseDepartment);
        return;
    }
    if (doctor.isEmpty()) {
        m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kChooseDoctor);
        return;
    }
    const QStringList doctors = m_settings.departmentDoctors(department);
    const QString mode = m_form.control<QComboBox>(roles::送检医师增删组合框)->currentText();
    if (mode == kAdd && !doctors.contains(doctor)) {
        const bool newDepartment = !m_settings.hasDepartment(department);
        m_settings.addDepartmentDoctor(department, doctor);
        // A department typed here becomes a listed department, in every box.
        if (newDepartment) m_names.addDepartment(department);
        m_names.addRequestingDoctor(department, doctor);
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDepartmentDoctorAdded);
    } else if (mode == kDelete && doctors.contains(doctor)) {
        m_settings.removeDepartmentDoctor(department, doctor);
        m_names.removeRequestingDoctor(department, doctor);
        m_dialogs.information(m_form.root, texts::kTitleDone, texts::kDepartmentDoctorRemoved);
    }
}

void SettingsTabView::changePassword() {
    auto* old = m_form.control<QLineEdit>(roles::原密码编辑框);
    auto* fresh = m_form.control<QLineEdit>(roles::新密码编辑框);
    auto* confirmation = m_form.control<QLineEdit>(roles::再确认编辑框);
    if (!m_settings.checkPassword(text::removeSpaces(old->text()))) {
        m_dialogs.information(m_form.root, texts::kTitleNotice, texts::kOldPasswordWrong);
        old->clear();
        old->setFocus();
        return;
    }
    const QString password = text::removeSpaces(fresh->text());
    if (password != text::removeSpaces(confirmation->text())) {
        m_dialogs.information(m_form.root, texts::kTitleNotice, texts::kNewPasswordsDiffer);
        fresh->clear();
        confirmation->clear();
        fresh->setFocus();
        return;
    }
    m_settings.setPassword(password);
    m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kPasswordChanged);
    for (QLineEdit* box : {old, fresh, confirmation}) box->clear();
}

void SettingsTabView::changeReportTitle() {
    const QString title = text::removeSpaces(m_form.control<QLineEdit>(roles::报告单标题编辑框)->text());
    m_settings.setReportTitle(title);
    m_dialogs.notice(m_form.root, texts::kTitleNotice, title.isEmpty() ? texts::kTitleDefault : texts::kTitleSet);
}

}  // namespace lumeso::ui
