/*
 * Shows worklist items in a table, one row per item in list order, and returns the selected item.
 * The constructor copies the items into m_items and fills the table. chosen maps the first
 * selected row back to its item by row index. Double-clicking a row accepts the dialog.
 */
#include "ui/dicom/worklist_dialog.h"

#include "ui_worklist_dialog.h"

namespace lumeso::ui {

namespace {

QString birthOrAge(const dicom::WorklistItem& item) {
    // The number and unit are joined as they stand, so "45" and "Y" give "45Y". With a valid birth
    // date the age follows the date in parentheses, as in "1980-05-02（45Y）".
    const QString age = item.age.number + item.age.unit;
    if (!item.birthDate.isValid())
        return age;
    return QStringLiteral("%1（%2）").arg(item.birthDate.toString(QStringLiteral("yyyy-MM-dd")), age);
}

}  // namespace

WorklistDialog::WorklistDialog(const QList<dicom::WorklistItem>& items, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::WorklistDialog>()), m_items(items) {
    m_ui->setupUi(this);
    QTableWidget* table = m_ui->工作列表表格;
    table->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const dicom::WorklistItem& item = items.at(row);
        // The scheduled time shows hours and minutes only, and an invalid time leaves the cell
        // blank.
        const QStringList cells = {item.scheduled.isValid() ? item.scheduled.toString(QStringLiteral("HH:mm"))
                                                            : QString(),
                                   item.patientName,
                                   item.sex,
                                   birthOrAge(item),
                                   item.patientId,
                                   item.accessionNumber,
                                   item.requestedProcedure,
                                   item.department,
                                   item.requestingDoctor};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    table->resizeColumnsToContents();
    // The first row is preselected so that accepting at once takes the first item.
    if (!items.isEmpty())
        table->selectRow(0);
    // The click of the double click has already selected the row, and that selection is what
    // chosen reads.
    connect(table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

WorklistDialog::~WorklistDialog() = default;

std::optional<dicom::WorklistItem> WorklistDialog::chosen() const {
    const QList<QTableWidgetSelectionRange> ranges = m_ui->工作列表表格->selectedRanges();
    // No selection gives no item, and takeItem is then never reached.
    if (ranges.isEmpty())
        return std::nullopt;
    return m_items.value(ranges.first().topRow());
}

}  // namespace lumeso::ui
