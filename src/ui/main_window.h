#pragma once

#include "findings/findings_panel.h"
#include "ui/form.h"

#include <QString>
#include <QTime>
#include <QWidget>

#include <memory>
#include <optional>

namespace lumeso::app {
class LoginPassword;
class Settings;
}  // namespace lumeso::app
namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;
class BackupView;
class CaptureView;
class ExamFormView;
class ExportView;
class FindingsPanelView;
class LoginTabView;
class NameListBoxes;
class RecordsTabView;
class ReportActions;
class SettingsTabView;
class WindowHints;

// What the window works with; everything outlives the window.
struct WindowContext {
    app::Settings& settings;
    records::ExamStore& store;
    Dialogs& dialogs;
    QString pictureFolder;  // the desktop folder of captured stills
    QString dialogFolder;   // where the database file dialogs start
    QString helpArchive;    // the help archive file, beside the attached-files folder
};

// The main window in either layout: it loads the layout's form, composes the views of the
// tabs and areas, and owns only what is window-wide (caption, tabs and their locking, the
// F4 hot key, the hint line).
//
// Adding an area view: give it a folder src/ui/<area>/ (its sources added to lumeso_ui or a
// small static library of its own), construct it in MainWindow::createViews from the
// WindowContext and form(), let it reach controls only through roles:: constants (Form in
// ui/form.h), and let it talk to the other views through signals wired in
// createViews (its hints through showHint).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { LoginTab, DiagnosisTab, RecordsTab, SettingsTab, KnowledgeTab, HelpTab };

    // How long F4 lets a freshly shown diagnosis tab settle before it captures.
    static constexpr int kTabSettleMilliseconds = 50;

    MainWindow(Layout layout, WindowContext context);
    ~MainWindow() override;

    Layout layout() const { return m_layout; }
    const Form& form() const { return *m_form; }

    // The status hint line; unchanged when it already shows that text.
    void showHint(const QString& text);
    bool databaseOpen() const;
    // Set by the video capture while its video runs; F4 captures only then.
    void setVideoRunning(bool running) { m_videoRunning = running; }

    findings::FindingsPanel& findingsPanel() { return m_findings; }
    FindingsPanelView& findingsView() { return *m_findingsView; }
    RecordsTabView& recordsTab() { return *m_recordsTab; }
    ExamFormView& examForm() { return *m_examForm; }
    LoginTabView& loginTab() { return *m_loginTab; }
    SettingsTabView& settingsTab() { return *m_settingsTab; }
    ReportActions& reportActions() { return *m_reportActions; }
    ExportView& exportView() { return *m_exportView; }
    CaptureView& captureView() { return *m_captureView; }
    BackupView& backupView() { return *m_backupView; }

    // Shows the window vertically centred in the work area, then gives the morning
    // reminder about the picture folder when it is due.
    void open();
    void remindOfPictureFolder(QTime now);
    // Another start of the program: the window comes forward, un-minimised.
    void bringToFront();

signals:
    // First activation: the capture preview starts here.
    void firstActivated();
    // The window is closing: the capture device is released here.
    void closing();
    // "新建": the findings panel and the diagnosis image slots reset; withCapture for the
    // right button, which keeps the later slot and captures a still at once.
    void newExamStarted(bool withCapture);
    // F4 or the right button of "新建" while the video runs: capture one still; ontoForm for
    // "新建", whose still becomes the only diagnosis image.
    void captureRequested(bool ontoForm);
    // An exam was filed under that 项目索引.
    void examArchived(int index);
    // The knowledge or help tab was shown.
    void pageTabShown(int tab);
    // "显示医疗标志" ticked: the logo window opens.
    void logoWindowRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createViews();
    void placeWindow();
    void hideAtStart();
    void onTabChanged(int tab);
    void setWorkTabsEnabled(bool enabled);
    void onUnlocked();
    void onHotKey();
    // A setting the settings file did not take: it lasts only until the program ends.
    void sayNotSaved();
    void requestCapture();

    Layout m_layout;
    // Made once the layout's form is set up.
    std::optional<Form> m_form;
    WindowContext m_context;
    findings::FindingsPanel m_findings;
    std::unique_ptr<NameListBoxes> m_names;
    std::unique_ptr<app::LoginPassword> m_loginPassword;
    FindingsPanelView* m_findingsView = nullptr;
    RecordsTabView* m_recordsTab = nullptr;
    ExamFormView* m_examForm = nullptr;
    LoginTabView* m_loginTab = nullptr;
    SettingsTabView* m_settingsTab = nullptr;
    ReportActions* m_reportActions = nullptr;
    ExportView* m_exportView = nullptr;
    CaptureView* m_captureView = nullptr;
    WindowHints* m_hints = nullptr;
    BackupView* m_backupView = nullptr;
    // The backup on closing has run: the next close goes through.
    bool m_backedUpForClosing = false;
    bool m_videoRunning = false;
    bool m_activated = false;
    bool m_captureScheduled = false;
};

}  // namespace lumeso::ui
