/*
 * Drives the exam form of the diagnosis tab. It installs itself as event filter on chosen controls
 * and keeps one handler per filtered object. It wires edit signals so that any change resets the
 * archive caption and marks unarchived work. Department changes go through the widget-free rules
 * of requesting_doctor_rules to refill the requesting doctor box. Archiving reads the form through
 * currentExam, writes it to the store, then learns the department and doctor names into settings
 * and the shared name boxes. The constructor builds the menus before watchControls, because the
 * right-press handlers capture the menu pointers.
 */
#include "ui/exam/exam_form_view.h"

#include "app/name_learning.h"
#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "ui/address_row.h"
#include "ui/combo_lists.h"
#include "ui/dialogs.h"
#include "ui/gbk_byte_limit.h"
#include "ui/name_list_boxes.h"
#include "ui/num_lock.h"
#include "ui/window_texts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumeso::ui {

namespace {

// The limit is the column's byte budget as the schema table gives it, in bytes rather than
// characters, so a text of wide characters reaches it with fewer characters than plain letters do.
int columnBytes(records::Col column) { return records::kColumns.at(column).maxBytes; }

// Each box holds no more than its column keeps: a longer text would be cut when archived.
void limitToColumns(Form form) {
    // Line edits and combo boxes need two loops because each braced list of pairs must have one
    // element type, and the two groups of roles name different widget types.
    for (const auto& [role, column] : {std::pair{roles::姓名编辑框, records::kName},
                                       std::pair{roles::年龄编辑框, records::kAge},
                                       std::pair{roles::地址编辑框, records::kAddress}})
        GbkByteLimit::apply(form.control(role), columnBytes(column));
    for (const auto& [role, column] : {std::pair{roles::送检科室组合框, records::kDepartment},
                                       std::pair{roles::送检医师组合框, records::kRequestingDoctor},
                                       std::pair{roles::检查医师组合框, records::kExaminingDoctor}})
        GbkByteLimit::apply(form.control(role), columnBytes(column));
}

// The event type is tested first, so the static_cast to QMouseEvent is reached only for a real
// mouse press.
bool isPress(QEvent* event, Qt::MouseButton button) {
    return event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == button;
}

bool isRelease(QEvent* event, Qt::MouseButton button) {
    return event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == button;
}

// It is called only after isPress or isRelease has matched, so the event is a mouse event; the
// global point is where the popup menu appears.
QPoint globalPos(QEvent* event) { return static_cast<QMouseEvent*>(event)->globalPosition().toPoint(); }

// Each report box with the caption label whose double click empties it.
struct ReportBox {
    roles::Role<QPlainTextEdit> box;
    roles::Role<QLabel> caption;
};
// This order is the order of the 清空 items in the report menu and the order in which
// applyReportFontSize changes the fonts.
constexpr ReportBox kReportBoxes[] = {
    {roles::超声所见编辑框, roles::超声所见透明标签},
    {roles::超声提示编辑框, roles::超声提示透明标签},
    {roles::备注编辑框, roles::备注透明标签},
};

// These are the patient line edits that 新建 empties and whose textChanged counts as a change of the
// form.
constexpr roles::Role<QLineEdit> kPatientFields[] = {
    roles::姓名编辑框, roles::性别编辑框, roles::年龄编辑框, roles::地址编辑框};
// These are the name combo boxes whose edited text counts as a change of the form.
constexpr roles::Role<QComboBox> kNameBoxes[] = {roles::送检科室组合框, roles::送检医师组合框, roles::检查医师组合框};

}  // namespace

// m_remarksHeight is read before applyReportFontSize resizes the remarks box, so every later font
// change fits whole lines into the designed place rather than into the last resized height.
ExamFormView::ExamFormView(Form form, app::Settings& settings, records::ExamStore& store, NameListBoxes& names,
                           Dialogs& dialogs, PictureSource diagnosisPicture)
    : QObject(form.root()), m_form(form), m_settings(settings), m_store(store), m_names(names), m_dialogs(dialogs),
      m_diagnosisPicture(std::move(diagnosisPicture)), m_archiveButton(form.control(roles::记录备案按钮)),
      m_remarksHeight(form.control(roles::备注编辑框)->height()) {
    // The menus come first, because watchControls captures m_ageMenu and m_addressMenu by value in
    // its handlers and they must already exist.
    buildMenus();
    limitToColumns(form);
    m_form.control(roles::地址标签)->setText(settings.addressLabelText());
    applyAddressGeometry(settings.addressLabelText());
    applyReportFontSize(settings.reportFontSize());
    showTemplateButton(settings.templateButtonShown());
    // This runs before connectControls, so setting the date fires no change handler and the fresh
    // form holds no work.
    setDateToNow();
    watchControls();
    connectControls();
}

void ExamFormView::buildMenus() {
    // The menus are parented to the form root, so they are deleted with it.
    m_ageMenu = new QMenu(m_form.root());
    m_ageMenu->setObjectName(texts::kAgeMenu);
    QString unit;
    // ageUnitText yields one unit for each code 0, 1, 2, … and an empty text ends the list; each
    // action captures its own unit by value.
    for (int code = 0; !(unit = records::ageUnitText(code)).isEmpty(); ++code)
        m_ageMenu->addAction(unit, this, [this, unit] { chooseAgeUnit(unit); });

    m_addressMenu = new QMenu(m_form.root());
    m_addressMenu->setObjectName(texts::kAddressMenu);
    const QStringList labels = app::Settings::addressLabels();
    // The action's position is the settings index, so setAddressLabel can store it directly.
    for (int index = 0; index < labels.size(); ++index)
        m_addressMenu->addAction(labels[index], this, [this, index] { setAddressLabel(index); });

    m_reportMenu = new QMenu(m_form.root());
    m_reportMenu->setObjectName(texts::kReportMenu);
    QMenu* sizes = m_reportMenu->addMenu(texts::kFontSizeMenu);
    // Caption item and kFontSizes[item] belong together: the caption shown at position item
    // applies that many points.
    const QList<QString> captions = fontSizeMenuCaptions();
    for (int item = 0; item < captions.size(); ++item) {
        const int points = kFontSizes[static_cast<std::size_t>(item)];
        sizes->addAction(captions[item], this, [this, points] {
            applyReportFontSize(points);
            // The size is applied to the boxes even when saving fails; settingNotSaved then only
            // reports that the choice was not kept.
            if (!m_settings.setReportFontSize(points))
                emit settingNotSaved();
            emit reportFontSizeChosen(points);
        });
    }
    // There is one 清空 item per report box in the shared menu, and each is connected with its box
    // as context, so it clears that box alone; popupReportMenu shows only the item of the box
    // clicked.
    for (const ReportBox& report : kReportBoxes) {
        auto* box = m_form.control(report.box);
        m_clearActions.insert(box, m_reportMenu->addAction(texts::kClear, box, &QPlainTextEdit::clear));
    }
}

// A plain text edit receives its mouse events on the viewport, so the filter goes there, and its
// own context menu is suppressed so that a right click reaches the handler. m_handlers is keyed by
// the object actually filtered, which is what eventFilter looks up; a second watch on the same
// widget replaces the earlier handler.
void ExamFormView::watch(QWidget* widget, EventHandler handler) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setContextMenuPolicy(Qt::PreventContextMenu);
        widget = edit->viewport();
    }
    widget->installEventFilter(this);
    m_handlers.insert(widget, std::move(handler));
}

bool ExamFormView::eventFilter(QObject* watched, QEvent* event) {
    // Events of objects without a handler, and events a handler declines, go on to the base
    // filter, which lets them through.
    const auto handler = m_handlers.constFind(watched);
    if (handler != m_handlers.cend() && handler.value()(event))
        return true;
    return QObject::eventFilter(watched, event);
}

void ExamFormView::watchControls() {
    auto* sex = m_form.control(roles::性别编辑框);
    // A left press toggles the sex, and a double click then forces 女. Returning false lets the
    // line edit or label still handle the click itself.
    const auto sexClicks = [this, sex](QEvent* event) {
        if (isPress(event, Qt::LeftButton))
            toggleSex();
        if (event->type() == QEvent::MouseButtonDblClick)
            sex->setText(texts::kFemale);
        return false;
    };
    // On focus, an empty or blank sex field first becomes 男; after that, clicks are handled as
    // they are for the label.
    watch(sex, [sex, sexClicks](QEvent* event) {
        if (event->type() == QEvent::FocusIn && text::removeSpaces(sex->text()).isEmpty())
            sex->setText(texts::kMale);
        return sexClicks(event);
    });
    watch(m_form.control(roles::性别标签), sexClicks);
    // Clicking the age box switches Num Lock on for typing digits; the click still reaches the
    // box.
    watch(m_form.control(roles::年龄编辑框), [](QEvent* event) {
        if (isPress(event, Qt::LeftButton))
            switchNumLockOn();
        return false;
    });
    // This builds a handler that pops up the menu at the pointer on a right press and consumes the
    // press, so the control itself never sees it.
    const auto popupOnRightPress = [](QMenu* menu) {
        return [menu](QEvent* event) {
            if (!isPress(event, Qt::RightButton))
                return false;
            menu->popup(globalPos(event));
            return true;
        };
    };
    watch(m_form.control(roles::年龄标签), popupOnRightPress(m_ageMenu));
    watch(m_form.control(roles::岁标签), popupOnRightPress(m_ageMenu));
    watch(m_form.control(roles::地址标签), popupOnRightPress(m_addressMenu));
    // The department chosen before the list opened decides whether the doctor is kept.
    auto* department = m_form.control(roles::送检科室组合框);
    // The combo's list lives in its own popup window, and that window's Show event marks the
    // moment the list opens; the department shown at that moment is kept for onDepartmentChosen.
    watch(department->view()->window(), [this, department](QEvent* event) {
        if (event->type() == QEvent::Show)
            m_rememberedDepartment = text::removeSpaces(department->currentText());
        return false;
    });
    for (const ReportBox& report : kReportBoxes) {
        auto* box = m_form.control(report.box);
        // The remarks box opens its menu on release, the other two on press.
        const bool onRelease = report.box.name == roles::备注编辑框.name;
        watch(box, [this, box, onRelease](QEvent* event) {
            // Only the matching right-button event is consumed. For the remarks box, a right press
            // therefore still reaches the viewport, and only the release opens the menu.
            if (!(onRelease ? isRelease(event, Qt::RightButton) : isPress(event, Qt::RightButton)))
                return false;
            popupReportMenu(box, globalPos(event));
            return true;
        });
        // clear() emits textChanged, so emptying a box by its caption counts as a change, just as
        // typing does.
        watch(m_form.control(report.caption), [box](QEvent* event) {
            if (event->type() != QEvent::MouseButtonDblClick)
                return false;
            box->clear();
            return true;
        });
    }
    // The right press on 新建 starts a new exam and asks for a still; the left click goes through
    // the clicked connection instead.
    watch(m_form.control(roles::新建按钮), [this](QEvent* event) {
        if (!isPress(event, Qt::RightButton))
            return false;
        startNewExam(true);
        return true;
    });
    // The right press on 记录备案 only resets its caption, so an exam shown as filed reads as unfiled
    // again without being filed.
    watch(m_archiveButton, [this](QEvent* event) {
        if (!isPress(event, Qt::RightButton))
            return false;
        restoreArchiveCaption();
        return true;
    });
}

void ExamFormView::connectControls() {
    auto* department = m_form.control(roles::送检科室组合框);
    // activated fires only when the user picks from the list and textEdited only when the user
    // types, so setting the box from code triggers neither.
    connect(department, &QComboBox::activated, this, &ExamFormView::onDepartmentChosen);
    connect(department->lineEdit(), &QLineEdit::textEdited, this, &ExamFormView::onDepartmentTyped);
    connect(m_form.control(roles::新建按钮), &QPushButton::clicked, this, [this] { startNewExam(false); });
    connect(m_archiveButton, &QPushButton::clicked, this, &ExamFormView::archiveExam);
    // Any change to what would be filed makes the button offer filing again, and is work
    // that closing the window would lose.
    const auto changed = [this] {
        restoreArchiveCaption();
        noteWork();
    };
    for (auto role : kPatientFields)
        connect(m_form.control(role), &QLineEdit::textChanged, this, changed);
    for (auto role : kNameBoxes)
        connect(m_form.control(role), &QComboBox::editTextChanged, this, changed);
    // setDateToNow raises m_settingDate around its own change, so only a date the user sets marks
    // the date as set by hand and counts as a change.
    connect(m_form.control(roles::检查日期框), &QDateTimeEdit::dateTimeChanged, this, [this, changed] {
        if (m_settingDate)
            return;
        m_dateSetByHand = true;
        changed();
    });
    for (auto role : {roles::超声所见编辑框, roles::超声提示编辑框})
        connect(m_form.control(role), &QPlainTextEdit::textChanged, this, changed);
    // Remarks count as work but leave the archive caption as it is.
    connect(m_form.control(roles::备注编辑框), &QPlainTextEdit::textChanged, this, [this] { noteWork(); });
}

void ExamFormView::applyReportFontSize(int points) {
    for (const ReportBox& report : kReportBoxes) {
        auto* box = m_form.control(report.box);
        QFont font = box->font();
        font.setPointSize(points);
        box->setFont(font);
    }
    // The low remarks box shows whole lines only: it takes the most lines its place holds.
    // A line of Chinese text is as high as the fallback font makes it, so it is measured.
    auto* remarks = m_form.control(roles::备注编辑框);
    // A separate document with the remarks font and no margin measures the height of one line of
    // the probe text, independent of what the box currently holds.
    QTextDocument probe;
    probe.setDocumentLayout(new QPlainTextDocumentLayout(&probe));
    probe.setDefaultFont(remarks->font());
    probe.setDocumentMargin(0);
    probe.setPlainText(texts::kRemarksProbe);
    const double line = probe.documentLayout()->blockBoundingRect(probe.firstBlock()).height();
    const int chrome = 2 * remarks->frameWidth() + 2 * static_cast<int>(remarks->document()->documentMargin());
    // For example, with a place of 100 px, a frame width of 1 and a document margin of 4, chrome
    // is 10; at a line height of 17.5 px, 90 / 17.5 gives 5 lines, so the box becomes 10 +
    // ceil(87.5) = 98 px high. At least one line is kept even when a single line is taller than
    // the place.
    const int lines = std::max(1, static_cast<int>((m_remarksHeight - chrome) / line));
    remarks->resize(remarks->width(), chrome + static_cast<int>(std::ceil(lines * line)));
}

void ExamFormView::showTemplateButton(bool shown) { m_form.control(roles::个人模板按钮)->setVisible(shown); }

void ExamFormView::toggleSex() {
    auto* sex = m_form.control(roles::性别编辑框);
    // Any text other than 男, an empty one included, becomes 男.
    sex->setText(sex->text() == texts::kMale ? texts::kFemale : texts::kMale);
}

void ExamFormView::chooseAgeUnit(const QString& unit) {
    // The unit is taken only if some code offers it; otherwise the label keeps its text.
    for (int code = 0; !records::ageUnitText(code).isEmpty(); ++code)
        if (records::ageUnitText(code) == unit)
            m_form.control(roles::岁标签)->setText(unit);
}

void ExamFormView::chooseAddressLabel(const QString& label) {
    // indexOf gives -1 for a caption the menu does not offer, and the form then stays as it is.
    const int index = static_cast<int>(app::Settings::addressLabels().indexOf(label));
    if (index >= 0)
        setAddressLabel(index);
}

void ExamFormView::setAddressLabel(int index) {
    const QString label = app::Settings::addressLabelText(index);
    m_form.control(roles::地址标签)->setText(label);
    applyAddressGeometry(label);
    // The label and the row layout change even when the index fails to save; only settingNotSaved
    // reports the failure.
    if (!m_settings.setAddressLabelIndex(index))
        emit settingNotSaved();
}

void ExamFormView::applyAddressGeometry(const QString& labelText) {
    // The geometry computed for this label text on the exam form positions the label, the address
    // box, the department label and the department box.
    placeAddressRow(m_form.control(roles::地址标签),
                    m_form.control(roles::地址编辑框),
                    m_form.control(roles::科室标签),
                    m_form.control(roles::送检科室组合框),
                    addressGeometry(m_form.layout(), AddressRow::ExamForm, labelText));
}

void ExamFormView::onDepartmentChosen(int item) {
    const QString chosen = m_form.control(roles::送检科室组合框)->itemText(item);
    showRequestingDoctors(chosen, afterDepartmentChosen(m_rememberedDepartment, chosen));
}

void ExamFormView::onDepartmentTyped(const QString& typed) {
    // While the department box lists no items, typing leaves the doctor box alone.
    if (m_form.control(roles::送检科室组合框)->count() == 0)
        return;
    const QString department = text::removeSpaces(typed);
    showRequestingDoctors(department, afterDepartmentTyped(department, m_settings.hasDepartment(department)));
}

void ExamFormView::showRequestingDoctors(const QString& department, RequestingDoctorList list) {
    auto* doctor = m_form.control(roles::送检医师组合框);
    // refillKeepingText replaces the items but keeps the edit text; keepTypedDoctor then decides
    // whether that text is cleared. The paper hint is shown again after every department change.
    refillKeepingText(doctor, list.listDepartmentDoctors ? m_settings.departmentDoctors(department) : QStringList());
    if (!list.keepTypedDoctor)
        doctor->setEditText({});
    emit hint(paperHint(m_settings.paperA4()));
}

void ExamFormView::popupReportMenu(QPlainTextEdit* box, QPoint globalPos) {
    // Every 清空 item except the one for box is hidden, so the shared menu can clear only the box
    // that was clicked.
    for (auto clear = m_clearActions.cbegin(); clear != m_clearActions.cend(); ++clear)
        clear.value()->setVisible(clear.key() == box);
    m_reportMenu->popup(globalPos);
}

void ExamFormView::startNewExam(bool withCapture) {
    // The form is emptied inside startNew, so the change signals it raises mark no work, and the
    // work flag is cleared afterwards.
    m_work.startNew([this, withCapture] {
        emit newExamStarted(withCapture);
        for (auto role : kPatientFields)
            m_form.control(role)->clear();
        for (const ReportBox& report : kReportBoxes)
            m_form.control(report.box)->clear();
        // The flag is reset before setDateToNow, so the new exam takes the current time even if
        // the last date was set by hand.
        m_dateSetByHand = false;
        setDateToNow();
        restoreArchiveCaption();
    });
    // Focus and the still request come only after the form is empty and the work flag is cleared.
    m_form.control(roles::姓名编辑框)->setFocus();
    if (withCapture)
        emit stillWanted();
}

void ExamFormView::restoreArchiveCaption() { showArchiveState(ArchiveState::Idle); }

void ExamFormView::showArchiveState(ArchiveState state) {
    // The state is stored so that archiveExam can tell whether the exam shown has already been
    // filed.
    m_archiveState = state;
    switch (state) {
    case ArchiveState::Idle:
        m_archiveButton->setText(texts::kArchiveIdle);
        break;
    case ArchiveState::Failed:
        m_archiveButton->setText(texts::kArchiveFailed);
        break;
    case ArchiveState::Done:
        m_archiveButton->setText(texts::kArchiveDone);
        break;
    }
}

void ExamFormView::setDateToNow() {
    // A date set by hand is kept until 新建 clears the flag.
    if (m_dateSetByHand)
        return;
    // The flag is raised around setDateTime, so the dateTimeChanged handler can tell this change
    // from one the user makes.
    m_settingDate = true;
    m_form.control(roles::检查日期框)->setDateTime(QDateTime::currentDateTime());
    m_settingDate = false;
}

void ExamFormView::archiveExam() {
    // "记录成功！" stays only while nothing on the form changed since the exam was filed.
    if (m_archiveState == ArchiveState::Done
        && !m_dialogs.question(m_form.root(), texts::kTitleAsk, texts::kArchiveAgain))
        return;
    // Without a name or a sex the exam would be filed as nobody, or as a woman, unnoticed.
    if ((text::removeSpaces(m_form.control(roles::姓名编辑框)->text()).isEmpty()
         || text::removeSpaces(m_form.control(roles::性别编辑框)->text()).isEmpty())
        && !m_dialogs.question(m_form.root(), texts::kTitleAsk, texts::kNameOrSexMissing))
        return;
    // Unless the user set the date, it follows the clock up to the moment of filing.
    setDateToNow();
    // The button is disabled and shows the failure caption before filing starts, and repaint draws
    // it now rather than at a later event-loop turn. If filing fails, that caption stays; if it
    // succeeds, fileExam switches it to done.
    m_archiveButton->setEnabled(false);
    showArchiveState(ArchiveState::Failed);
    m_archiveButton->repaint();
    fileExam();
    // Enabled again one event-loop turn later: the input queued while filing is delivered in
    // the first turn and reaches a disabled button, so a second click does not file again.
    QTimer::singleShot(0, m_archiveButton, [button = m_archiveButton] {
        QTimer::singleShot(0, button, [button] { button->setEnabled(true); });
    });
}

records::ExamForm ExamFormView::currentExam() const {
    // line and label differ only in the widget type their role names; both read text().
    const auto line = [this](auto role) { return m_form.control(role)->text(); };
    const auto label = [this](auto role) { return m_form.control(role)->text(); };
    const auto combo = [this](auto role) { return m_form.control(role)->currentText(); };
    const auto box = [this](auto role) { return text::toStoredLineBreaks(m_form.control(role)->toPlainText()); };
    records::ExamForm exam;
    exam.date = m_form.control(roles::检查日期框)->dateTime();
    exam.name = line(roles::姓名编辑框);
    exam.sex = line(roles::性别编辑框);
    exam.age = line(roles::年龄编辑框);
    exam.ageUnit = label(roles::岁标签);
    exam.addressLabel = label(roles::地址标签);
    exam.address = line(roles::地址编辑框);
    exam.department = combo(roles::送检科室组合框);
    exam.description = box(roles::超声所见编辑框);
    exam.conclusion = box(roles::超声提示编辑框);
    exam.remarks = box(roles::备注编辑框);
    exam.requestingDoctor = combo(roles::送检医师组合框);
    exam.examiningDoctor = combo(roles::检查医师组合框);
    // An empty PictureSource gives a null image.
    exam.picture = m_diagnosisPicture ? m_diagnosisPicture() : QImage();
    return exam;
}

void ExamFormView::fileExam() {
    const records::ExamForm exam = currentExam();
    const records::WriteResult<int> index = m_store.archive(exam);
    // On failure, a notice shows the store's message, the state stays Failed and the work remains
    // pending.
    if (!index) {
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, records::writeFailureMessage(index.failure()));
        return;
    }
    m_work.archived();
    emit examArchived(*index);
    // Names are learned with spaces removed, the form in which departments are compared elsewhere.
    learnNames(text::removeSpaces(exam.department),
               text::removeSpaces(exam.requestingDoctor),
               text::removeSpaces(exam.examiningDoctor));
    showArchiveState(ArchiveState::Done);
}

void ExamFormView::learnNames(const QString& department, const QString& requestingDoctor,
                              const QString& examiningDoctor) {
    // For each name, learnNames gives the text to add, or an empty one when nothing is to be
    // added; a requesting doctor is added under the department the exam was filed with.
    const app::LearnedNames learned = app::learnNames(m_settings, department, requestingDoctor, examiningDoctor);
    if (!learned.department.isEmpty())
        m_names.addDepartment(learned.department);
    if (!learned.requestingDoctor.isEmpty())
        m_names.addRequestingDoctor(department, learned.requestingDoctor);
    if (!learned.examiningDoctor.isEmpty())
        m_names.addExaminingDoctor(learned.examiningDoctor);
}

}  // namespace lumeso::ui
