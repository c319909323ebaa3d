#include "ui/hints/window_hints.h"

#include "app/settings.h"
#include "ui/hints/hint_line.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace lumeso::ui {

namespace {

// A tab page's bare surface belongs to its tab control, as a page is part of it.
bool isTabPage(const QWidget* widget) {
    const QWidget* stack = widget->parentWidget();
    return qobject_cast<const QStackedWidget*>(stack) && stack->parentWidget()
           && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

}  // namespace

WindowHints::WindowHints(Form form, const app::Settings& settings)
    : QObject(form.root()), m_form(form), m_settings(settings), m_hintLine(form.control(roles::提示透明标签)),
      m_addressCaption(form.control(roles::地址标签)), m_searchRangeCaption(form.control(roles::关键字标签)),
      m_tabs(form.control(roles::主高级选择夹)), m_diagnosisPage(form.control(roles::诊断页)),
      m_templateButton(form.control(roles::个人模板按钮)), m_organTabs(form.control(roles::模板高级选择夹)),
      m_templateFolderPage(form.find(roles::个人模板页)), m_folderHint(form.find(roles::模板夹提示透明标签)) {
    // The line lies over the tab bar and, like a transparent label, lets the mouse through.
    m_hintLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Widgets without mouse tracking drop plain mouse moves before their own filters; the
    // application's filters still see them.
    qApp->installEventFilter(this);
}

void WindowHints::show(const QString& text) { hints::showHint(*m_hintLine, text); }

bool WindowHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver->window() == m_form.root())
            onMouseMove(receiver, *static_cast<QMouseEvent*>(event));
    }
    return false;
}

void WindowHints::onMouseMove(QWidget* receiver, const QMouseEvent& move) {
    // A move a child ignored reaches its parents too; each copy resolves to the same control.
    QWidget* under = receiver->childAt(move.position().toPoint());
    const QString prefix = layoutPrefix(m_form.layout());
    for (QWidget* widget = under ? under : receiver; widget && widget != m_form.root();
         widget = widget->parentWidget()) {
        // Parts of a control (a combo box's edit line, a list's viewport) carry no role name.
        const QString name = widget->objectName();
        if (!name.startsWith(prefix) || isTabPage(widget))
            continue;
        const int x = widget->mapFromGlobal(move.globalPosition()).toPoint().x();
        apply(hints::mouseOver(QStringView(name).mid(prefix.size()), m_form.layout(), state(), x));
        return;
    }
}

hints::WindowState WindowHints::state() const {
    hints::WindowState state;
    state.addressCaption = m_addressCaption->text();
    state.paperA4 = m_settings.paperA4();
    state.searchRangeCaption = m_searchRangeCaption->text();
    state.templateButtonAlwaysShown = m_settings.templateButtonShown();
    state.diagnosisPageCurrent = m_tabs->currentWidget() == m_diagnosisPage;
    state.templateFolderPageCurrent = m_templateFolderPage && m_organTabs->currentWidget() == m_templateFolderPage;
    return state;
}

void WindowHints::apply(const hints::Reaction& reaction) {
    if (reaction.hint)
        show(*reaction.hint);
    if (reaction.templateButton != hints::TemplateButton::Unchanged)
        m_templateButton->setVisible(reaction.templateButton == hints::TemplateButton::Show);
    if (reaction.clearFolderHint && m_folderHint)
        hints::showHint(*m_folderHint, {});
}

}  // namespace lumeso::ui
