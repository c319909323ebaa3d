/*
 * Drives a dicom::PacsSender from the window. The sender is started while working() holds, that is
 * while the database is unlocked and a PACS is configured, and stopped otherwise. Archived exams
 * and the "发送到PACS" button enqueue by uuid. The sender's changed signal, carrying a uuid or none,
 * leads to render, which refreshes the state button for m_named (the exam archived last), the
 * pending count and the shown exam's label. package is handed to the sender to build each exam's
 * package from the ReportSource report and station patient IDs counted in the settings.
 */
#include "ui/dicom/send_queue_view.h"

#include "app/settings.h"
#include "dicom/exam_package.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"
#include "ui/dicom/send_queue_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace lumeso::ui {

SendQueueView::SendQueueView(Form form, records::ExamStore& store, app::Settings& settings, Dialogs& dialogs,
                             ReportSource report)
    : QObject(form.root()), m_form(form), m_store(store), m_dialogs(dialogs), m_appSettings(settings),
      m_report(std::move(report)), m_sender(store, [this](const records::ExamRecord& exam) { return package(exam); }),
      m_state(form.control(roles::PACS发送状态按钮)), m_recordSend(form.control(roles::发送到PACS按钮)),
      m_count(form.control(roles::未归档按钮)), m_recordState(form.control(roles::PACS状态标签)) {
    // All four start hidden; applySettings shows the records tab's three when a PACS is
    // configured, and only renderState shows the state button.
    for (QWidget* widget : {static_cast<QWidget*>(m_state),
                            static_cast<QWidget*>(m_recordSend),
                            static_cast<QWidget*>(m_count),
                            static_cast<QWidget*>(m_recordState)})
        widget->hide();
    // The state button is enabled only while its exam has failed, and renderState reads this to
    // say the failure hint once.
    m_state->setEnabled(false);
    connect(m_state, &QPushButton::clicked, this, [this] {
        if (!m_named.isEmpty())
            m_sender.retry(m_named);
    });
    connect(m_recordSend, &QPushButton::clicked, this, &SendQueueView::sendShownExam);
    connect(m_count, &QPushButton::clicked, this, &SendQueueView::listNotArchived);
    connect(&m_sender, &dicom::PacsSender::changed, this, &SendQueueView::render);
}

dicom::Outcome<dicom::ExamPackage> SendQueueView::package(const records::ExamRecord& exam) {
    // A patient ID this station issues is built from the prefix and a number; the last number is
    // read from the settings and written back to them.
    const dicom::StationPatientIds station{m_settings.stationPatientIdPrefix(),
                                           [this] { return m_appSettings.lastStationPatientNumber(); },
                                           [this](int number) {
                                               // Said once the queue's work is done: a message box must not open inside
                                               // it.
                                               if (!m_appSettings.setLastStationPatientNumber(number))
                                                   QMetaObject::invokeMethod(
                                                       this, &SendQueueView::settingNotSaved, Qt::QueuedConnection);
                                           }};
    return dicom::packageExam(m_store.database(), exam, m_report(exam), station);
}

void SendQueueView::applySettings(const dicom::PacsSettings& settings) {
    m_settings = settings;
    const bool on = settings.pacs.configured();
    m_recordSend->setVisible(on);
    m_count->setVisible(on);
    m_recordState->setVisible(on);
    // Restarting starts or stops the sender to match the new settings.
    restart();
}

void SendQueueView::databaseUnlocked() {
    m_unlocked = true;
    // The named exam belonged to the database before, so its state must not be shown over another
    // one.
    m_named.clear();
    restart();
}

void SendQueueView::databaseClosing() {
    m_unlocked = false;
    m_named.clear();
    restart();
}

void SendQueueView::restart() {
    if (working()) {
        if (const QString problem = m_sender.start(m_settings); !problem.isEmpty())
            emit hint(problem);
    } else {
        m_sender.stop();
    }
    // An empty uuid renders everything, the state button included.
    render(QString());
}

void SendQueueView::examStarted() {
    m_named.clear();
    renderState();
}

void SendQueueView::examArchived(int index) {
    if (!working())
        return;
    const std::optional<records::ExamRecord> exam = m_store.exam(index);
    if (!exam)
        return;
    // m_named is set before enqueueing, so the changed signal for this uuid already renders its
    // state.
    m_named = exam->uuid;
    m_namedName = exam->name;
    if (!m_sender.enqueue(exam->uuid))
        emit hint(dicom_texts::kNotQueued);
}

void SendQueueView::examsDeleted() {
    if (working())
        m_sender.examsDeleted();
}

void SendQueueView::shownExamChanged() { renderShownExam(); }

void SendQueueView::sendShownExam() {
    const std::optional<QString> shown = m_shownExam ? m_shownExam() : std::nullopt;
    // The shown identity must still be in the store; a deleted exam gets the same message as no
    // exam shown.
    if (!shown || !m_store.indexOfExam(*shown)) {
        m_dialogs.information(m_form.root(), dicom_texts::kTitle, dicom_texts::kNoExamShown);
        return;
    }
    if (!m_sender.enqueue(*shown))
        m_dialogs.warning(m_form.root(), dicom_texts::kTitle, dicom_texts::kNotQueued);
}

void SendQueueView::listNotArchived() {
    SendQueueDialog dialog(m_sender, m_form.root());
    m_dialogs.runModal(dialog);
}

void SendQueueView::render(const QString& uuid) {
    // A change to another exam's row leaves the state button alone, while the count and the shown
    // exam's label are redone on every change.
    if (uuid.isEmpty() || uuid == m_named)
        renderState();
    // Shown as zero while the queue is not worked.
    m_count->setText(dicom_texts::notArchivedCount(working() ? m_sender.queue().pendingCount() : 0));
    m_count->setEnabled(working());
    renderShownExam();
}

void SendQueueView::renderState() {
    const std::optional<dicom::QueuedExam> row =
        working() && !m_named.isEmpty() ? m_sender.queue().entry(m_named) : std::nullopt;
    if (!row) {
        m_state->hide();
        m_state->setText({});
        return;
    }
    const bool failed = row->state == dicom::SendState::Failed;
    // The hint is said when a render first finds the failure: afterwards the button is enabled, so
    // later renders of the same failure stay silent until a render with another state disables it
    // again.
    if (failed && !m_state->isEnabled())
        emit hint(dicom_texts::sendFailedHint(m_namedName, row->reason));
    m_state->setText(dicom_texts::examState(m_namedName, row->state));
    m_state->setToolTip(row->reason);
    // A failure looks like what it is: a button that sends the exam again.
    m_state->setFlat(!failed);
    m_state->setEnabled(failed);
    m_state->show();
}

void SendQueueView::renderShownExam() {
    const std::optional<QString> shown = working() && m_shownExam ? m_shownExam() : std::nullopt;
    if (!shown) {
        m_recordState->clear();
        m_recordState->setToolTip({});
        return;
    }
    const std::optional<dicom::QueuedExam> row = m_sender.queue().entry(*shown);
    // An exam with no queue row is labelled with kNotSent, and its tooltip is cleared.
    m_recordState->setText(dicom_texts::recordState(row ? dicom::sendStateText(row->state) : dicom_texts::kNotSent));
    m_recordState->setToolTip(row ? row->reason : QString());
}

}  // namespace lumeso::ui
