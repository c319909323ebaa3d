#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/network.h"
#include "dicom/worklist.h"
#include "ui/dicom/background.h"
#include "ui/form.h"

#include <QObject>

#include <functional>
#include <optional>

class QPushButton;

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;

// The worklist on the diagnosis tab, shown only while a worklist server is configured:
// "工作列表" takes the patient from today's worklist into the exam form, and the exam archived
// from that form is tied to the item (its patient ID, accession number and study). Sending
// to the PACS is the send queue's (SendQueueView).
class HospitalLinkView : public QObject {
    Q_OBJECT
public:
    HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs);

    // What a worklist choice needs of the exam form: whether it holds unarchived work, 新建,
    // which empties it for the patient chosen, and the age unit and address caption its
    // menus choose.
    struct FormAccess {
        std::function<bool()> holdsUnarchivedWork;
        std::function<void()> startNewExam;
        std::function<void(const QString&)> chooseAgeUnit;
        std::function<void(const QString&)> chooseAddressLabel;
    };
    void setFormAccess(FormAccess form) { m_examForm = std::move(form); }

    void applySettings(const dicom::PacsSettings& settings);
    // "新建": the worklist choice belonged to the exam before.
    void examStarted();
    // Ties the exam to the chosen worklist item when the form still holds its patient, and
    // ends the choice.
    void examArchived(int index);
    void queryWorklist();

signals:
    void hint(const QString& text);

private:
    void takeItem(const dicom::WorklistItem& item);
    void fillForm(const dicom::WorklistItem& item);
    // The name or sex typed over the chosen patient's: the choice no longer applies.
    void checkChosenPatient();

    Form m_form;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    FormAccess m_examForm;
    dicom::PacsSettings m_settings;
    std::optional<dicom::WorklistItem> m_chosen;
    bool m_filling = false;
    QPushButton* m_worklistButton = nullptr;
    BackgroundWork m_work;
};

}  // namespace lumeso::ui
