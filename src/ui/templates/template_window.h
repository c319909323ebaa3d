#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

namespace lumeso::templates {
class TemplateFile;
}

namespace Ui {
class TemplateWindow;
}

namespace lumeso::ui {

class Dialogs;
class TemplateEditorView;

// Where the template window's client area goes: centred across the work area, with the
// window's frame (title bar included, `frame` its margins around the client area) at the
// work area's top edge, so the title bar and its close button stay on the screen.
QRect templateWindowGeometry(const QRect& workArea, QSize clientSize, const QMargins& frame);

// The personal template window "个人模板": the template editor in a window of its own at the
// top edge of the screen. It is deleted when closed, and with it its loaded item.
class TemplateWindow : public QWidget {
    Q_OBJECT
public:
    TemplateWindow(QWidget* owner, templates::TemplateFile& file, Dialogs& dialogs, int fontSize,
                   std::function<void(int)> storeFontSize);
    ~TemplateWindow() override;

    TemplateEditorView& editor() { return *m_editor; }
    // Shows the window, or brings it to the front when it is open already.
    void present();

private:
    std::unique_ptr<Ui::TemplateWindow> m_ui;
    TemplateEditorView* m_editor = nullptr;
};

}  // namespace lumeso::ui
