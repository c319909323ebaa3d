#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/pacs_sender.h"
#include "records/exam.h"
#include "report/report_data.h"
#include "ui/form.h"

#include <QObject>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace lumeso::app {
class Settings;
}

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;

// The send queue in the window, shown only while a PACS is configured. Every archived exam
// is queued and sent in the background, one at a time, and stays queued until the PACS has
// committed to keeping it. Beside the diagnosis tab's buttons the state names the exam
// archived last ("张三：发送中…", "张三：已归档", or "张三：发送失败，重发", which looks like a
// button and sends it again). The records tab has "发送到PACS" for the exam shown, that
// exam's state in the PACS, and the count of exams the PACS has not yet committed to
// keeping, whose click lists them with "重发".
class SendQueueView : public QObject {
    Q_OBJECT
public:
    // The record report of an archived exam as the print button would make it.
    using ReportSource = std::function<report::ReportData(const records::ExamRecord&)>;
    // The identity of the exam the record view shows; none while it is empty.
    using ShownExamSource = std::function<std::optional<QString>()>;

    // The settings keep the counter of the patient IDs this station issues.
    SendQueueView(Form form, records::ExamStore& store, app::Settings& settings, Dialogs& dialogs, ReportSource report);

    void setShownExamSource(ShownExamSource shownExam) { m_shownExam = std::move(shownExam); }

    void applySettings(const dicom::PacsSettings& settings);
    // The queue is worked only while the database is open and unlocked.
    void databaseUnlocked();
    void databaseClosing();
    // "新建": the state beside the buttons spoke of the exam before.
    void examStarted();
    // Queues the exam just archived; the state speaks of it from now on.
    void examArchived(int index);
    // Exams were deleted: their rows leave the queue.
    void examsDeleted();
    // The record view shows another exam, or none.
    void shownExamChanged();
    void sendShownExam();
    void listNotArchived();

signals:
    void hint(const QString& text);
    // The settings file did not take the station's patient counter.
    void settingNotSaved();

private:
    dicom::Outcome<dicom::ExamPackage> package(const records::ExamRecord& exam);
    void restart();
    void render(const QString& uuid);
    void renderState();
    void renderShownExam();
    bool working() const { return m_unlocked && m_settings.pacs.configured(); }

    Form m_form;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    app::Settings& m_appSettings;
    ReportSource m_report;
    dicom::PacsSender m_sender;
    ShownExamSource m_shownExam;
    dicom::PacsSettings m_settings;
    bool m_unlocked = false;
    QString m_named;  // the exam the state beside the buttons speaks of
    QString m_namedName;
    QPushButton* m_state;
    QPushButton* m_recordSend;
    QPushButton* m_count;
    QLabel* m_recordState;
};

}  // namespace lumeso::ui
