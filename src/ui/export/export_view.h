#pragma once

#include "export/exam_export.h"
#include "ui/form.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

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
// and the two date boxes. A click asks for the file and writes it in steps between the
// window's events; an export that takes longer than a moment shows a progress window whose
// cancel button stops it.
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
    bool exporting() const { return m_export != nullptr; }

signals:
    // A text for the hint line: where a workbook went.
    void hint(const QString& text);
    // An export ended: written, refused, failed or cancelled.
    void exportFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void turnScope(int steps);
    void exportExams();
    void step();
    void finish();
    void showProgressWindow();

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
    exporting::Scope m_scope = exporting::Scope::Everyone;
    int m_progressDelay = 500;
    QElapsedTimer m_running;
    QTimer m_stepTimer;
    std::unique_ptr<exporting::ExamExport> m_export;
    QString m_path;
    std::unique_ptr<QProgressDialog> m_progress;
};

}  // namespace lumeso::ui
