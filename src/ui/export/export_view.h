#pragma once

#include "export/exam_export.h"
#include "ui/form_roles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QProgressDialog;
class QPushButton;
class QSpinBox;

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;

// Binds the Excel export controls of the records tab: the export button, whose caption the
// spinner beside it switches between every patient and the one shown, the department box
// and the two date boxes. A click asks for the file and writes it; an export that takes
// longer than a moment shows a progress window whose cancel button stops it.
class ExportView : public QObject {
    Q_OBJECT
public:
    // The record view's name and sex boxes as they read now.
    struct ShownPatient {
        QString name;
        QString sex;
    };
    using PatientSource = std::function<ShownPatient()>;

    // The save dialog starts in desktopFolder.
    ExportView(Form form, records::ExamStore& store, Dialogs& dialogs, QString desktopFolder,
               PatientSource shownPatient);
    ~ExportView() override;

    // How long an export runs before its progress window shows.
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }
    // The progress window while it is shown, else null.
    QProgressDialog* progressWindow() const { return m_progress.get(); }

signals:
    // A text for the hint line: where a workbook went.
    void hint(const QString& text);

private:
    void turnScope(int steps);
    void exportExams();
    void showProgressWindow();
    // Called now and then during an export: lets the window's events run; false once
    // the user cancelled.
    bool keepGoing(int rowsRead);

    Form m_form;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    QString m_desktopFolder;
    PatientSource m_shownPatient;
    QPushButton* m_button;
    QSpinBox* m_spinner;
    QComboBox* m_department;
    QDateEdit* m_firstDate;
    QDateEdit* m_secondDate;
    int m_progressDelay = 500;
    QElapsedTimer m_running;
    std::unique_ptr<QProgressDialog> m_progress;
    bool m_cancelled = false;
};

}  // namespace lumeso::ui
