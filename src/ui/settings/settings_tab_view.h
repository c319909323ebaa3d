#pragma once

#include "app/login_password.h"
#include "app/settings.h"
#include "ui/form.h"
#include "ui/settings/list_change_rules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;

namespace lumeso::ui {

class Dialogs;
class NameListBoxes;

// The settings tab: name lists, password, report title, type and paper, input font size,
// capture method (also the capture button's menu) and the two display switches. Every
// change is written through Settings at once.
class SettingsTabView : public QObject {
    Q_OBJECT
public:
    SettingsTabView(Form form, app::Settings& settings, app::LoginPassword& loginPassword, Dialogs& dialogs,
                    NameListBoxes& names);

    // Paper choice, as this tab and the print button's menu make it.
    void setPaperA4(bool a4);
    // Selects the paper stored now (when the tab is shown).
    void showStoredPaper();
    // Selects the item of a report font size chosen elsewhere.
    void showReportFontSize(int points);
    void setCaptureCardMode(bool captureCard);

signals:
    void hint(const QString& text);
    // Chosen here and already stored.
    void reportFontSizeChosen(int points);
    void templateButtonShown(bool shown);
    // "显示医疗标志" ticked: the logo window opens.
    void logoWindowRequested();
    // A change could not be written to the settings file.
    void settingNotSaved();
    // A capture method was chosen (radio buttons or the capture button's menu); already stored.
    void captureMethodChosen(bool captureCard);

private:
    // The words for a list change: an information box for a change made, a notice
    // otherwise; outcomes without words say nothing.
    void report(NameList list, const app::ListChange& change);
    // The change the list's mode box asks for; none when nothing was written (what had to
    // be said first has been said).
    std::optional<app::ListChange> changeList(NameList list, roles::Role<QComboBox> modeBox, const QString& department,
                                              const QString& name, const std::function<app::ListChange()>& add,
                                              const std::function<app::ListChange()>& remove);
    void buildCaptureMenu();
    void connectControls();
    void changeExaminingDoctors();
    void changeDepartments();
    void onDepartmentChosen(int item);
    void changeDepartmentDoctors();
    void changePassword();
    void changeReportTitle();
    void showCaptureCardMode(bool captureCard);

    Form m_form;
    app::Settings& m_settings;
    app::LoginPassword& m_loginPassword;
    Dialogs& m_dialogs;
    NameListBoxes& m_names;
    QAction* m_captureCardAction = nullptr;
    QAction* m_videoWindowAction = nullptr;
};

}  // namespace lumeso::ui
