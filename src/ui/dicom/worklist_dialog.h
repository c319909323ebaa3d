#pragma once

#include "dicom/worklist.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class WorklistDialog;
}

namespace lumeso::ui {

// The scheduled procedures to choose from, in the given order (by scheduled time): one row
// each, its time first; OK or a double click takes the selected row.
class WorklistDialog : public QDialog {
    Q_OBJECT
public:
    WorklistDialog(const QList<dicom::WorklistItem>& items, QWidget* parent);
    ~WorklistDialog() override;

    // The item of the selected row, none when no row is selected.
    std::optional<dicom::WorklistItem> chosen() const;

private:
    std::unique_ptr<Ui::WorklistDialog> m_ui;
    QList<dicom::WorklistItem> m_items;
};

}  // namespace lumeso::ui
