#include "ui/export/export_view.h"

#include "export/texts.h"
#include "ui/dialogs.h"
#include "ui/export_hint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace lumeso::ui {

namespace texts = exporting::texts;

ExportView::ExportView(Form form, records::ExamStore& store, Dialogs& dialogs, QString desktopFolder,
                       PatientSource shownPatient)
    : QObject(form.root), m_form(form), m_store(store), m_dialogs(dialogs), m_desktopFolder(std::move(desktopFolder)),
      m_shownPatient(std::move(shownPatient)), m_button(form.control<QPushButton>(roles::导出按钮)),
      m_spinner(form.control<QSpinBox>(roles::调节器)), m_department(form.control<QComboBox>(roles::导出科组合框)),
      m_firstDate(form.control<QDateEdit>(roles::甲日期框)), m_secondDate(form.control<QDateEdit>(roles::乙日期框)) {
    m_button->setText(exporting::scopeCaption(exporting::Scope::Everyone));
    // The spinner only gives up and down steps; it always returns to 0.
    m_spinner->setRange(-1, 1);
    m_spinner->setValue(0);
    const QDate today = QDate::currentDate();
    m_firstDate->setDate(today);
    m_secondDate->setDate(today);
    connect(m_spinner, &QSpinBox::valueChanged, this, &ExportView::turnScope);
    connect(m_button, &QPushButton::clicked, this, &ExportView::exportExams);
}

ExportView::~ExportView() = default;

void ExportView::turnScope(int steps) {
    if (steps == 0)
        return;
    const exporting::Scope scope = exporting::scopeFromCaption(m_button->text()).value_or(exporting::Scope::Everyone);
    m_button->setText(exporting::scopeCaption(exporting::otherScope(scope)));
    const QSignalBlocker quiet(m_spinner);
    m_spinner->setValue(0);
}

void ExportView::exportExams() {
    const exporting::Scope scope = exporting::scopeFromCaption(m_button->text()).value_or(exporting::Scope::Everyone);
    const ShownPatient patient = m_shownPatient ? m_shownPatient() : ShownPatient{};
    const std::optional<exporting::ExportFilter> filter = exporting::filterFor(
        scope, m_firstDate->date(), m_secondDate->date(), m_department->currentText(), patient.name, patient.sex);
    if (!filter)
        return;
    const QString path = m_dialogs.saveFileName(m_form.root, texts::saveTitle(), m_desktopFolder, texts::fileFilter());
    if (path.isEmpty())
        return;

    m_cancelled = false;
    m_running.start();
    const exporting::ExportResult result =
        exporting::exportExams(m_store, *filter, path, [this](int rows) { return keepGoing(rows); });
    m_progress.reset();
    if (result.status == exporting::ExportStatus::Written)
        emit hint(exportedHint(path, m_desktopFolder));
    const QString message = exporting::resultMessage(result, path);
    if (!message.isEmpty())
        m_dialogs.notice(m_form.root, texts::messageTitle(), message);
}

void ExportView::showProgressWindow() {
    m_progress = std::make_unique<QProgressDialog>(texts::progressText(0), texts::cancelCaption(), 0, 0, m_form.root);
    m_progress->setWindowTitle(texts::saveTitle());
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    connect(m_progress.get(), &QProgressDialog::canceled, this, [this] { m_cancelled = true; });
    m_progress->show();
}

bool ExportView::keepGoing(int rowsRead) {
    if (!m_progress && m_running.elapsed() >= m_progressDelay)
        showProgressWindow();
    // Until the progress window shows, the window's events run without user input, so
    // nothing starts a second export or closes the database meanwhile; then the window
    // is modal.
    if (m_progress) {
        m_progress->setLabelText(texts::progressText(rowsRead));
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

}  // namespace lumeso::ui
