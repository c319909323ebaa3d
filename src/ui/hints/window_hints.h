#pragma once

#include "ui/form.h"
#include "ui/hints/hint_rules.h"

#include <QObject>

class QLabel;
class QMouseEvent;
class QTabWidget;
class QToolButton;

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

// The mouse-over hints of the main window and the personal template button that appears
// on demand. One application-wide event filter sees every mouse move over the window, finds
// the control under the mouse and applies its rule from hints::mouseOver; the controls
// themselves know nothing of hints.
class WindowHints : public QObject {
    Q_OBJECT
public:
    WindowHints(Form form, const app::Settings& settings);

    // The main window's hint line (`提示透明标签`).
    void show(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onMouseMove(QWidget* receiver, const QMouseEvent& move);
    hints::WindowState state() const;
    void apply(const hints::Reaction& reaction);

    Form m_form;
    const app::Settings& m_settings;
    // What the rules read and change, found once: every mouse move reads them.
    QLabel* m_hintLine;
    QLabel* m_addressCaption;
    QLabel* m_searchRangeCaption;
    QTabWidget* m_tabs;
    QWidget* m_diagnosisPage;
    QToolButton* m_templateButton;
    // The large layout's template folder page, its organ tab control and its hint line; null
    // in the small layout.
    QTabWidget* m_organTabs;
    QWidget* m_templateFolderPage;
    QLabel* m_folderHint;
};

}  // namespace lumeso::ui
