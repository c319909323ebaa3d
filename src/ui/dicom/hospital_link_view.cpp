/*
 * Brings a patient from today's worklist into the exam form and ties the exam archived from that
 * form to the chosen worklist item. queryWorklist runs the query on a BackgroundWork thread. Back
 * on the window thread, it shows the items in WorklistDialog. takeItem and fillForm then put the
 * chosen item into the form and remember it in m_chosen. Edits to the name or sex boxes reach
 * checkChosenPatient, which drops the choice once the typed patient differs; examArchived uses up
 * the choice to store the link. m_filling marks the form as being filled by code, so those edits
 * are not taken for the user's.
 */
#include "ui/dicom/hospital_link_view.h"

#include "common/gbk.h"
#include "dicom/exam_identity.h"
#include "dicom/network.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"
#include "ui/dicom/worklist_dialog.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace lumeso::ui {

HospitalLinkView::HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs)
    : QObject(form.root()), m_form(form), m_store(store), m_dialogs(dialogs),
      m_worklistButton(form.control(roles::工作列表按钮)) {
    // Hidden until applySettings finds a worklist server configured.
    m_worklistButton->hide();
    connect(m_worklistButton, &QPushButton::clicked, this, &HospitalLinkView::queryWorklist);
    for (auto role : {roles::姓名编辑框, roles::性别编辑框})
        connect(form.control(role), &QLineEdit::textChanged, this, &HospitalLinkView::checkChosenPatient);
}

void HospitalLinkView::applySettings(const dicom::PacsSettings& settings) {
    m_settings = settings;
    m_worklistButton->setVisible(settings.worklist.configured());
}

void HospitalLinkView::examStarted() { m_chosen.reset(); }

void HospitalLinkView::queryWorklist() {
    // The button stays disabled until the answer arrives, so a second query cannot start while one
    // runs; the answer lambda enables it again on every path.
    m_worklistButton->setEnabled(false);
    m_worklistButton->setText(dicom_texts::kQuerying);
    dicom::Connection connection{m_settings.worklist, m_settings.callingAeTitle()};
    connection.role = dicom::ServerRole::Worklist;
    connection.cancellation = m_work.cancellation();
    // Today's date and this station's calling AE title select which items are asked for.
    const dicom::WorklistQuery query{QDate::currentDate(), m_settings.callingAeTitle()};
    using Answer = dicom::Outcome<dicom::Worklist>;
    m_work.run<Answer>(
        this,
        [connection, query] { return dicom::queryWorklist(connection, query); },
        [this](const Answer& answer) {
            m_worklistButton->setEnabled(true);
            m_worklistButton->setText(dicom_texts::kWorklistButton);
            // A failed query shows its error, and an empty list gets its own message rather than
            // an empty dialog.
            if (!answer) {
                m_dialogs.warning(m_form.root(), dicom_texts::kTitle, answer.error());
                return;
            }
            if (answer->items.isEmpty()) {
                m_dialogs.information(m_form.root(), dicom_texts::kTitle, dicom_texts::kNoItems);
                return;
            }
            // A notice that comes with items is shown before the list, not instead of it.
            if (!answer->notice.isEmpty())
                m_dialogs.information(m_form.root(), dicom_texts::kTitle, answer->notice);
            WorklistDialog dialog(answer->items, m_form.root());
            m_dialogs.runModal(dialog);
            // A cancelled dialog leaves the form untouched.
            if (dialog.result() != QDialog::Accepted)
                return;
            if (const std::optional<dicom::WorklistItem> chosen = dialog.chosen())
                takeItem(*chosen);
        });
}

// The patient chosen starts a clean exam, as 新建 does; work not yet filed is given up only
// when the user says so.
void HospitalLinkView::takeItem(const dicom::WorklistItem& item) {
    // Either access function may be unset: a missing holdsUnarchivedWork counts as no unarchived
    // work, and a missing startNewExam skips emptying the form.
    if (m_examForm.holdsUnarchivedWork && m_examForm.holdsUnarchivedWork()
        && !m_dialogs.questionDefaultNo(m_form.root(), texts::kTitleAsk, texts::kReplaceUnarchived))
        return;
    if (m_examForm.startNewExam)
        m_examForm.startNewExam();
    fillForm(item);
}

void HospitalLinkView::fillForm(const dicom::WorklistItem& item) {
    // Set across the filling so the textChanged signals of the name and sex boxes do not compare
    // the new text with an earlier choice and drop it.
    m_filling = true;
    m_form.control(roles::姓名编辑框)->setText(item.patientName);
    m_form.control(roles::性别编辑框)->setText(item.sex);
    m_form.control(roles::年龄编辑框)->setText(item.age.number);
    if (!item.age.unit.isEmpty() && m_examForm.chooseAgeUnit)
        m_examForm.chooseAgeUnit(item.age.unit);
    if (m_examForm.chooseAddressLabel)
        m_examForm.chooseAddressLabel(item.addressLabel());
    m_form.control(roles::地址编辑框)->setText(item.addressNumber());
    // The department first: typing it refills the requesting doctor box.
    m_form.control(roles::送检科室组合框)->setEditText(item.department);
    m_form.control(roles::送检医师组合框)->setEditText(item.requestingDoctor);
    m_filling = false;
    // Remembered only after the boxes hold the item's values, so later checks compare against
    // those values.
    m_chosen = item;
}

void HospitalLinkView::checkChosenPatient() {
    if (m_filling || !m_chosen)
        return;
    records::ExamRecord typed;
    // The typed name is reduced the way the exam record stores it, spaces removed and fitted to
    // the name field, and the sex is reduced to its code, so isSamePatient compares like with
    // like.
    typed.name = records::fitted(records::kName, text::removeSpaces(m_form.control(roles::姓名编辑框)->text()));
    typed.sex = records::sexCode(m_form.control(roles::性别编辑框)->text());
    if (dicom::isSamePatient(typed, *m_chosen))
        return;
    m_chosen.reset();
    emit hint(dicom_texts::kWorklistUnlinked);
}

void HospitalLinkView::examArchived(int index) {
    std::optional<dicom::WorklistItem> chosen;
    // The swap ends the choice on every path, even when the exam cannot be read, so a later exam
    // is never linked to this item.
    std::swap(chosen, m_chosen);
    // Without a choice the store is not read at all.
    const std::optional<records::ExamRecord> exam = chosen ? m_store.exam(index) : std::nullopt;
    if (exam && !dicom::linkWorklistItem(m_store.database(), *exam, *chosen))
        emit hint(dicom_texts::kLinkNotSaved);
}

}  // namespace lumeso::ui
