/*
 * Lists the send queue's pending exams in a table and retries the selected one. The constructor
 * connects PacsSender::changed to refresh, so the table is rebuilt whenever the queue changes
 * while the dialog is open. Each cell carries its exam's uuid in Qt::UserRole. refresh uses it to
 * keep the selection, and retrySelected uses it to name the exam.
 */
#include "ui/dicom/send_queue_dialog.h"

#include "dicom/pacs_sender.h"

#include "ui_send_queue_dialog.h"

namespace lumeso::ui {

SendQueueDialog::SendQueueDialog(dicom::PacsSender& sender, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SendQueueDialog>()), m_sender(sender) {
    m_ui->setupUi(this);
    connect(&sender, &dicom::PacsSender::changed, this, &SendQueueDialog::refresh);
    connect(m_ui->未归档重发按钮, &QPushButton::clicked, this, &SendQueueDialog::retrySelected);
    refresh();
    // Only the first fill selects row 0; later refreshes keep whatever row was selected.
    if (m_ui->未归档表格->rowCount() > 0)
        m_ui->未归档表格->selectRow(0);
}

SendQueueDialog::~SendQueueDialog() = default;

void SendQueueDialog::refresh() {
    QTableWidget* table = m_ui->未归档表格;
    // The uuid is remembered instead of the row number, because rows shift when exams leave or
    // join the queue.
    const QString selected =
        table->currentItem() ? table->item(table->currentRow(), 0)->data(Qt::UserRole).toString() : QString();
    const QList<dicom::PendingExam> exams = m_sender.queue().pendingExams();
    table->setRowCount(static_cast<int>(exams.size()));
    for (int row = 0; row < exams.size(); ++row) {
        const dicom::PendingExam& exam = exams.at(row);
        const QStringList cells = {exam.name,
                                   exam.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                   dicom::sendStateText(exam.queued.state),
                                   exam.queued.reason};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            // Every cell holds the uuid, so whichever cell is current identifies the row's exam.
            item->setData(Qt::UserRole, exam.queued.uuid);
            item->setToolTip(cells.at(column));
            table->setItem(row, column, item);
        }
        // When the selected exam has left the queue, no row is selected.
        if (exam.queued.uuid == selected)
            table->selectRow(row);
    }
    table->resizeColumnsToContents();
    m_ui->未归档重发按钮->setEnabled(!exams.isEmpty());
}

void SendQueueDialog::retrySelected() {
    const QTableWidgetItem* item = m_ui->未归档表格->currentItem();
    // With nothing selected, the click does nothing.
    if (item)
        m_sender.retry(item->data(Qt::UserRole).toString());
}

}  // namespace lumeso::ui
