#pragma once

#include "templates/template_file.h"
#include "ui/form.h"

#include <QObject>
#include <QPointer>

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

class Dialogs;
class TemplateEditorView;
class TemplateWindow;

// The personal templates of the diagnosis tab: the template window opened from
// `个人模板按钮` and, in the large layout, the template folder page. Both editors work on
// the one template file; a change in one rebuilds the other's tree, and "调用" in either
// appends to this window's description and conclusion boxes.
class PersonalTemplatesView : public QObject {
    Q_OBJECT
public:
    PersonalTemplatesView(Form form, app::Settings& settings, Dialogs& dialogs);

    // The folder page's tree is built when the window is first activated.
    void buildFolderTree();
    void openWindow();
    // The open template window, or none.
    TemplateWindow* window() const;

signals:
    // An editor's font size could not be written to the settings file.
    void settingNotSaved();

private:
    void appendToExam(const templates::Template& texts);
    void keepInStep(TemplateEditorView* changed);

    Form m_form;
    app::Settings& m_settings;
    Dialogs& m_dialogs;
    templates::TemplateFile m_file;
    TemplateEditorView* m_folder = nullptr;
    QPointer<TemplateWindow> m_window;
};

}  // namespace lumeso::ui
