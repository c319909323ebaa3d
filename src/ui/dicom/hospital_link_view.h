#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/network.h"
#include "dicom/outcome.h"
#include "dicom/worklist.h"
#include "records/exam.h"
#include "report/report_data.h"
#include "ui/dicom/background.h"
#include "ui/form.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;

// The hospital link on the diagnosis tab, shown only while it is configured: "工作列表"
// takes the patient from today's worklist into the exam form, and each archived exam is
// sent to the PACS in the background, its state beside the buttons ("发送中…", "已发送", or
// a failure that a click sends again). On the records tab "发送到PACS" sends the exam shown.
class HospitalLinkView : public QObject {
    Q_OBJECT
public:
    // The record report of an archived exam as the print button would make it.
    using ReportSource = std::function<report::ReportData(const records::ExamRecord&)>;

    // settingsFile keeps the counter of the patient IDs this station issues.
    HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs, ReportSource report, QString settingsFile);

    // The identity of the exam the record view shows; none while it is empty.
    using ShownExamSource = std::function<std::optional<QString>()>;
    void setShownExamSource(ShownExamSource shownExam) { m_shownExam = std::move(shownExam); }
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
    // "新建": the worklist choice and the send state belonged to the exam before.
    void examStarted();
    // Ties the exam to the chosen worklist item when the form still holds its patient, ends
    // the choice, and sends the exam when a PACS is configured.
    void examArchived(int index);
    void queryWorklist();
    void sendShownExam();

    QPushButton* worklistButton() const { return m_worklistButton; }
    QPushButton* sendState() const { return m_sendState; }
    QPushButton* recordSendButton() const { return m_recordSend; }

signals:
    void hint(const QString& text);

private:
    void takeItem(const dicom::WorklistItem& item);
    void fillForm(const dicom::WorklistItem& item);
    // The name or sex typed over the chosen patient's: the choice no longer applies.
    void checkChosenPatient();
    using SendOutcome = dicom::Outcome<QStringList>;
    // Sends the exam with that identity while it exists; done() gets the outcome on the
    // window thread.
    void sendInBackground(const QString& examUuid, std::function<void(const SendOutcome&)> done);
    void send(const QString& examUuid);
    void showFailure(const QString& error);
    // A call to one of the configured servers, cancelled when the window closes.
    dicom::Connection linkTo(const dicom::Peer& peer, dicom::ServerRole role) const;

    Form m_form;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    ReportSource m_report;
    QString m_settingsFile;
    ShownExamSource m_shownExam;
    FormAccess m_examForm;
    dicom::PacsSettings m_settings;
    std::optional<dicom::WorklistItem> m_chosen;
    bool m_filling = false;
    QPushButton* m_worklistButton = nullptr;
    QPushButton* m_sendState = nullptr;
    QPushButton* m_recordSend = nullptr;
    QString m_stateExam;  // the exam the send state speaks of; a click on a failure sends it again
    BackgroundWork m_work;
};

}  // namespace lumeso::ui
