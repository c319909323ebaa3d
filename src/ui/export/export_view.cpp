/*
 * Connects the export button, the spinner, the department box and the two date boxes to an exam
 * export that runs one step per tick of a zero-interval timer. A click builds a filter from the
 * scope and the boxes, asks for a file, creates the ExamExport and installs an application-wide
 * event filter that swallows mouse and key input until the progress window appears. Each step
 * either updates the row count or, once the export reports it is over, hands off to finish. finish
 * stops the timer, removes the filter, drops the export and the window, and emits the hint and
 * finished signals. A non-null m_export marks a running export.
 */
#include "ui/export/export_view.h"

#include "export/texts.h"
#include "ui/dialogs.h"
#include "ui/export_hint.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace lumeso::ui {

namespace texts = exporting::texts;

ExportView::ExportView(Form form, records::ExamStore& store, Dialogs& dialogs, QString desktopFolder,
                       PatientSource shownPatient)
    : QObject(form.root()), m_form(form), m_store(store), m_dialogs(dialogs), m_desktopFolder(std::move(desktopFolder)),
      m_shownPatient(std::move(shownPatient)), m_button(form.control(roles::导出按钮)),
      m_spinner(form.control(roles::调节器)), m_department(form.control(roles::导出科组合框)),
      m_firstDate(form.control(roles::甲日期框)), m_secondDate(form.control(roles::乙日期框)) {
    // The caption starts from the initial scope, so the button is right before any spin.
    m_button->setText(exporting::scopeCaption(m_scope));
    // The spinner only gives up and down steps; it always returns to 0.
    m_spinner->setRange(-1, 1);
    m_spinner->setValue(0);
    const QDate today = QDate::currentDate();
    m_firstDate->setDate(today);
    m_secondDate->setDate(today);
    // Any nonzero value flips the scope; turnScope writes 0 back with signals blocked.
    connect(m_spinner, &QSpinBox::valueChanged, this, &ExportView::turnScope);
    connect(m_button, &QPushButton::clicked, this, &ExportView::exportExams);
    // With interval 0 the timer fires each time the event loop is idle, so every step runs between
    // the window's events.
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &ExportView::step);
}

ExportView::~ExportView() {
    // The filter is installed only while an export runs, so it is removed only in that case.
    if (m_export)
        qApp->removeEventFilter(this);
}

void ExportView::turnScope(int steps) {
    // Both +1 and -1 flip between the two scopes; 0 is the value the reset writes back.
    if (steps == 0)
        return;
    m_scope = exporting::otherScope(m_scope);
    m_button->setText(exporting::scopeCaption(m_scope));
    // Without the blocker, setValue(0) would emit valueChanged and re-enter turnScope.
    const QSignalBlocker quiet(m_spinner);
    m_spinner->setValue(0);
}

void ExportView::exportExams() {
    // A click during a running export does nothing.
    if (m_export)
        return;
    // Without a patient source, an empty name and an empty sex go into the filter.
    const ShownPatient patient = m_shownPatient ? m_shownPatient() : ShownPatient{};
    const std::optional<exporting::ExportFilter> filter = exporting::filterFor(
        m_scope, m_firstDate->date(), m_secondDate->date(), m_department->currentText(), patient.name, patient.sex);
    // An empty filter ends the click before the save dialog opens.
    if (!filter)
        return;
    const QString path = m_dialogs.saveFileName(m_form.root(), texts::kSaveTitle, m_desktopFolder, texts::kFileFilter);
    // An empty path ends the click with no export created.
    if (path.isEmpty())
        return;

    // Kept for finish, which builds the hint and the message after m_export is gone.
    m_path = path;
    m_export = std::make_unique<exporting::ExamExport>(m_store, *filter, path);
    // Starts the clock that step compares with m_progressDelay.
    m_running.start();
    // Until the progress window shows, the user's input is held back, so nothing starts a
    // second export or closes the database meanwhile; then the window is modal.
    qApp->installEventFilter(this);
    m_stepTimer.start();
}

bool ExportView::eventFilter(QObject* watched, QEvent* event) {
    // Input is held back only while an export runs and before its window exists; once the window
    // shows, its modality takes over and every event passes.
    if (m_export && !m_progress) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ExportView::step() {
    // Once ExamExport::step returns false the export is over, and finish runs on that same tick.
    if (!m_export->step())
        return finish();
    // With the default delay of 500 ms, the window shows on the first step at or after half a
    // second.
    if (!m_progress && m_running.elapsed() >= m_progressDelay)
        showProgressWindow();
    if (m_progress)
        m_progress->setLabelText(texts::progressText(m_export->rowsRead()));
}

void ExportView::finish() {
    m_stepTimer.stop();
    qApp->removeEventFilter(this);
    // The result is taken before the reset, because the export that holds it is destroyed next.
    const exporting::ExportResult result = m_export->result();
    m_export.reset();
    m_progress.reset();
    // Only a written workbook gets a hint; an empty message shows no dialog, yet exportFinished is
    // emitted for every ending.
    if (result.status == exporting::ExportStatus::Written)
        emit hint(exportedHint(m_path, m_desktopFolder));
    const QString message = exporting::resultMessage(result, m_path);
    if (!message.isEmpty())
        m_dialogs.notice(m_form.root(), texts::kMessageTitle, message);
    emit exportFinished();
}

void ExportView::showProgressWindow() {
    // A range of 0 to 0 makes the bar a busy indicator, since the total is unknown; the label
    // carries the rows read so far.
    m_progress = std::make_unique<QProgressDialog>(texts::progressText(0), texts::kCancelCaption, 0, 0, m_form.root());
    m_progress->setWindowTitle(texts::kSaveTitle);
    // While it shows, the window blocks the form's window, which is why the event filter stops
    // holding input back.
    m_progress->setWindowModality(Qt::WindowModal);
    // The window is closed only by finish, through the reset of m_progress.
    m_progress->setAutoClose(false);
    // The next step finds the export stopped and ends it; the window is not destroyed
    // while it signals.
    connect(m_progress.get(), &QProgressDialog::canceled, this, [this] { m_export->cancel(); });
    m_progress->show();
}

}  // namespace lumeso::ui
