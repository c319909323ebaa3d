#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/network.h"
#include "dicom/outcome.h"
#include "dicom/worklist.h"
#include "records/exam.h"
#include "report/report_data.h"
#include "ui/dicom/background.h"
#include "ui/form_roles.h"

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

    HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs, ReportSource report);

    // The 项目索引 of the exam the record view shows; -1 when none.
    using ShownExamSource = std::function<int()>;
    void setShownExamSource(ShownExamSource shownExam) { m_shownExam = std::move(shownExam); }

    void applySettings(const dicom::PacsSettings& settings);
    // "新建": the worklist item chosen for the last patient no longer applies.
    void forgetWorklistItem() { m_chosen.reset(); }
    // Ties the exam to the chosen worklist item and sends it when a PACS is configured.
    void examArchived(int index);
    void queryWorklist();
    void sendShownExam();

    QPushButton* worklistButton() const { return m_worklistButton; }
    QPushButton* sendState() const { return m_sendState; }
    QPushButton* recordSendButton() const { return m_recordSend; }

signals:
    void hint(const QString& text);

private:
    void fillForm(const dicom::WorklistItem& item);
    using SendOutcome = dicom::Outcome<QStringList>;
    // Sends the exam at index when it is still the one with that 项目编号; done() gets the
    // outcome on the window thread.
    void sendInBackground(int index, int number, std::function<void(const SendOutcome&)> done);
    void send(int index, int number);
    void showFailure(const QString& error);
    // A call to one of the configured servers, cancelled when the window closes.
    dicom::Connection linkTo(const dicom::Peer& peer, dicom::ServerRole role) const;

    Form m_form;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    ReportSource m_report;
    ShownExamSource m_shownExam;
    dicom::PacsSettings m_settings;
    std::optional<dicom::WorklistItem> m_chosen;
    QPushButton* m_worklistButton = nullptr;
    QPushButton* m_sendState = nullptr;
    QPushButton* m_recordSend = nullptr;
    int m_failedIndex = -1;  // the exam a click on the failure sends again
    int m_failedNumber = 0;
    BackgroundWork m_work;
};

}  // namespace lumeso::ui
