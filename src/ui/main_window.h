#pragma once

#include "findings/findings_panel.h"
#include "ui/form_rules.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QComboBox;
class QMenu;
class QAction;

namespace lumeso::app {
class Settings;
}
namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;
class FindingsPanelView;
class RecordsTabView;

// What the window works with; everything outlives the window.
struct WindowContext {
    app::Settings& settings;
    records::ExamStore& store;
    Dialogs& dialogs;
    QString pictureFolder;   // the desktop folder of captured stills
    QString dialogFolder;    // where the database file dialogs start
};

// The main window in either layout. The form (main_small.ui or main_large.ui) names every
// control by role with the layout prefix; the window finds them by role, so each behaviour
// is written once for both layouts.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { LoginTab, DiagnosisTab, RecordsTab, SettingsTab, KnowledgeTab, HelpTab };

    MainWindow(Layout layout, WindowContext context);
    ~MainWindow() override;

    Layout layout() const { return m_layout; }

    // The control of that role in this layout. A role missing from the form is a build
    // fault of the form, so it stops the program at once.
    template <typename T>
    T* control(const QString& role) const {
        auto* widget = qobject_cast<T*>(findRole(role));
        if (!widget) missingRole(role);
        return widget;
    }

    // The status hint line; unchanged when it already shows that text.
    void showHint(const QString& text);
    // Applies the point size to the three report boxes; store writes `ztdx`, select
    // selects the matching item of the settings tab's font-size box.
    void setInputFontSize(int points, bool store, bool select);
    // Paper choice, as the settings tab and the print button's menu make it.
    void setPaperA4(bool a4);

    bool databaseOpen() const { return m_databaseOpen; }
    // The findings panel and the records tab of this window.
    findings::FindingsPanel& findingsPanel() { return m_findings; }
    FindingsPanelView& findingsView() { return *m_findingsView; }
    RecordsTabView& recordsTab() { return *m_recordsTab; }
    // Set by the video capture while its video runs; F4 captures only then.
    void setVideoRunning(bool running) { m_videoRunning = running; }

    // Shows the window vertically centred in the work area, then gives the morning
    // reminder about the picture folder when it is due.
    void open();
    void remindOfPictureFolder(QTime now);

signals:
    // First activation: the capture preview starts here.
    void firstActivated();
    // The window is closing: the capture device is released here.
    void closing();
    // "新建": the findings panel and the diagnosis image slots reset; withCapture for the
    // right button, which keeps the later slot and captures a still at once.
    void newExamStarted(bool withCapture);
    // F4 or the right button of "新建" while the video runs: capture one still.
    void captureRequested();
    // A database was opened and the tabs unlocked: the record tree loads now.
    void databaseOpened();
    // A new database was created: the record tree is emptied.
    void recordTreeCleared();
    // An exam was filed under that 项目索引: the record tree shows it.
    void examArchived(int index);
    // The knowledge or help tab was shown.
    void pageTabShown(int tab);
    // "显示医疗标志" ticked: the logo window opens.
    void logoWindowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* findRole(const QString& role) const;
    [[noreturn]] void missingRole(const QString& role) const;
    // Routes the events of a control (for text boxes, of their viewport) to eventFilter.
    void watch(const QString& role);
    bool handleMouse(const QString& role, QEvent* event);

    // creation
    void placeWindow();
    void hideAtStart();
    void buildMenus();
    void applySettings();
    void fillNameLists();
    void placeCaptureBars();
    void registerHotKey();
    void connectControls();
    void bindPanels();

    // tabs and locking
    void onTabChanged(int tab);
    void setWorkTabsEnabled(bool enabled);
    void onHotKey();

    // exam form
    void toggleSex();
    void setAddressLabel(int index);
    void applyAddressGeometry(const QString& labelText);
    void rememberDepartment();
    void onDepartmentChosen(int item);
    void onDepartmentTyped(const QString& typed);
    void fillRequestingDoctors(const QString& department, bool keepText);
    void popupReportMenu(const QString& box, QPoint globalPos);
    void startNewExam(bool withCapture);
    void restoreArchiveCaption();
    void archiveExam();
    void learnNames(const QString& department, const QString& requestingDoctor,
                    const QString& examiningDoctor);

    // login tab
    void prepareLoginTab();
    void createDatabase();
    void browseDatabase();
    void login();
    void unlock();
    bool openAndUpgrade(const QString& path);
    void clearRecordTree();

    // settings tab
    void changeExaminingDoctors();
    void changeDepartments();
    void onSettingsDepartmentChosen(int item);
    void changeDepartmentDoctors();
    void changePassword();
    void changeReportTitle();
    void setCaptureCardMode(bool captureCard);
    void showTemplateButton(bool shown);
    void onLogoBoxClicked(bool checked);

    // the name lists shown in several boxes
    QList<QComboBox*> departmentBoxes() const;
    QList<QComboBox*> examiningDoctorBoxes() const;
    void addDepartmentToBoxes(const QString& department);
    void removeDepartmentFromBoxes(int position);
    void addExaminingDoctorToBoxes(const QString& name);

    Layout m_layout;
    QString m_prefix;
    WindowContext m_context;
    findings::FindingsPanel m_findings;
    FindingsPanelView* m_findingsView = nullptr;
    RecordsTabView* m_recordsTab = nullptr;
    mutable QHash<QString, QWidget*> m_controls;
    QHash<QObject*, QString> m_watched;
    QMenu* m_ageMenu = nullptr;
    QMenu* m_addressMenu = nullptr;
    QMenu* m_reportMenu = nullptr;
    QMenu* m_captureMenu = nullptr;
    QHash<QString, QAction*> m_clearActions;  // report box role → its "清空" item
    QAction* m_captureCardAction = nullptr;
    QAction* m_videoWindowAction = nullptr;
    QString m_rememberedDepartment;
    bool m_databaseOpen = false;
    bool m_videoRunning = false;
    bool m_activated = false;
};

}  // namespace lumeso::ui
