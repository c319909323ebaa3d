/*
 * Builds the personal template window from its designer form, hands the form's widgets to a
 * TemplateEditorView that does the editing, and places the window at the top of its owner's screen
 * the first time it is shown. templateWindowGeometry computes the client rectangle from a work
 * area, a client size and frame margins. frameMargins measures those margins on a window the
 * window manager has already framed. The constructor runs setupUi before building the editor,
 * because the editor receives the form's widgets.
 */
#include "ui/templates/template_window.h"

#include "ui/templates/template_editor_view.h"
#include "ui_template_window.h"

#include <QScreen>

namespace lumeso::ui {

namespace {

// Subtracting client edges from frame edges on each side gives that side's frame thickness, with
// the title bar in the top margin.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(),
            client.top() - frame.top(),
            frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

// Worked example: work area left 0 and width 1920, client 954 wide, frame 8 on each side. The
// outer width is 970, and the left edge is 0 + (1920 − 970) / 2 + 8 = 483. The top is the work
// area's top plus the top margin, so the frame's top edge meets the work area's top edge.
QRect templateWindowGeometry(const QRect& workArea, QSize clientSize, const QMargins& frame) {
    const int outerWidth = clientSize.width() + frame.left() + frame.right();
    return {QPoint(workArea.left() + (workArea.width() - outerWidth) / 2 + frame.left(), workArea.top() + frame.top()),
            clientSize};
}

TemplateWindow::TemplateWindow(QWidget* owner, templates::TemplateFile& file, Dialogs& dialogs, int fontSize,
                               std::function<void(int)> storeFontSize)
    : QWidget(owner, Qt::Window), m_ui(std::make_unique<Ui::TemplateWindow>()) {
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // present() centres the window using size(), so placement depends on this fixed client size.
    setFixedSize(954, 365);
    Ui::TemplateWindow& ui = *m_ui;
    m_editor = new TemplateEditorView({ui.模板窗树型框,
                                       ui.模板窗器官编辑框,
                                       ui.模板窗疾病编辑框,
                                       ui.模板窗描述编辑框,
                                       ui.模板窗结论编辑框,
                                       ui.模板窗选择框,
                                       ui.模板窗确认按钮,
                                       ui.模板窗复原按钮,
                                       ui.提示标签,
                                       {ui.模板窗器官标签, ui.模板窗疾病标签, ui.模板窗描述标签, ui.模板窗结论标签},
                                       ui.模板窗分组框,
                                       {this, ui.模板窗分组框}},
                                      file,
                                      templates::EditorKind::Window,
                                      dialogs,
                                      std::move(storeFontSize));
    // The tree is filled first. The organ and disease boxes are emptied after it, and the stored
    // font size is applied last.
    m_editor->rebuildTree();
    ui.模板窗器官编辑框->clear();
    ui.模板窗疾病编辑框->clear();
    m_editor->applyFontSize(fontSize);
}

TemplateWindow::~TemplateWindow() = default;

// A hidden window is placed, shown and given focus in the description box. A visible window keeps
// its place. In both cases the window is raised and activated.
void TemplateWindow::present() {
    if (!isVisible()) {
        // Without a parent the window measures itself, so its own screen and frame decide the
        // placement.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
        // The window manager frames this window only once it is shown; the owner's frame,
        // made by the same window manager, tells the room its title bar takes.
        setGeometry(templateWindowGeometry(owner->screen()->availableGeometry(), size(), frameMargins(owner)));
        show();
        m_ui->模板窗描述编辑框->setFocus();
    }
    raise();
    activateWindow();
}

}  // namespace lumeso::ui
