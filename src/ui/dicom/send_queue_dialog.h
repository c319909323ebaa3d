#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class SendQueueDialog;
}

namespace lumeso::dicom {
class PacsSender;
}

namespace lumeso::ui {

// The exams not yet archived in the PACS, one row each (name, date, state, reason), kept
// current while the queue works; "重发" sends the selected exam again at once.
class SendQueueDialog : public QDialog {
    Q_OBJECT
public:
    SendQueueDialog(dicom::PacsSender& sender, QWidget* parent);
    ~SendQueueDialog() override;

private:
    void refresh();
    void retrySelected();

    std::unique_ptr<Ui::SendQueueDialog> m_ui;
    dicom::PacsSender& m_sender;
};

}  // namespace lumeso::ui
