#pragma once

#include "records/exam.h"
#include "report/print_queue.h"
#include "report/report_data.h"
#include "ui/form.h"
#include "ui/report/logo_source.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPushButton;

namespace lumeso::app {
class Settings;
}
namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;
class LogoWindow;

// The report from the window: the two "打印报告" buttons and their menu "打印右键" (paper
// choice, export to the desktop), the medical logo window and the right click on its check
// box. Every value a page needs is read from the controls on the window thread before a job
// is queued. (The mouse-over hints of these controls belong to the window's hint line.)
class ReportActions : public QObject {
    Q_OBJECT
public:
    // The exam form as it reads now, its picture the composed diagnosis picture.
    using ExamFormSource = std::function<records::ExamForm()>;
    // The identity of the exam the record view shows; none while it is empty.
    using ShownExamSource = std::function<std::optional<QString>()>;

    ReportActions(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs,
                  QString desktopFolder, QString logoFile, ExamFormSource examForm);
    ~ReportActions() override;

    void setShownExamSource(ShownExamSource shownExam);

    report::ReportData diagnosisReport() const;
    report::ReportData recordReport() const;
    // The medical logo every page carries, as the settings choose it.
    report::Logo pageLogo() const { return m_logo.pageLogo(); }

    void printDiagnosisReport();
    void printRecordReport();
    // The report image (JPEG) or the page (PDF) under the patient's name on the desktop;
    // the path written, empty when nothing could be written.
    QString exportImageToDesktop();
    QString exportPdfToDesktop();

    void openLogoWindow();
    QMenu* printMenu() const { return m_menu; }
    LogoWindow* logoWindow() const { return m_logoWindow; }

signals:
    // "用16开纸打印" / "用A4纸打印": the settings tab stores and shows the choice.
    void paperChosen(bool a4);
    // The logo window could not store a change in the settings file.
    void settingNotSaved();
    // A text for the hint line: where an export went.
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void popUpMenu(bool withExport, QPoint globalPos);
    void print(const report::ReportData& data);

    Form m_form;
    app::Settings& m_settings;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    QString m_desktopFolder;
    LogoSource m_logo;
    LogoWindow* m_logoWindow = nullptr;
    report::PrintQueue m_printQueue;
    ExamFormSource m_examForm;
    ShownExamSource m_shownExam;
    QPushButton* m_diagnosisButton;
    QPushButton* m_recordButton;
    QMenu* m_menu = nullptr;
    QAction* m_exportImage = nullptr;
    QAction* m_exportPdf = nullptr;
};

}  // namespace lumeso::ui
