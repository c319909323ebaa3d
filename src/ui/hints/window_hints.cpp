#include "ui/hints/window_hints.h"

#include "app/settings.h"
#include "ui/hints/hint_line.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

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
    : QObject(form.root), m_form(form), m_settings(settings) {
    // The line lies over the tab bar and, like a transparent label, lets the mouse through.
    m_form.control<QLabel>(roles::提示透明标签)->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Widgets without mouse tracking drop plain mouse moves before their own filters; the
    // application's filters still see them.
    qApp->installEventFilter(this);
}

void WindowHints::show(const QString& text) { hints::showHint(*m_form.control<QLabel>(roles::提示透明标签), text); }

bool WindowHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver->window() == m_form.root)
            onMouseMove(receiver, *static_cast<QMouseEvent*>(event));
    }
    return false;
}

void WindowHints::onMouseMove(QWidget* receiver, const QMouseEvent& move) {
    // A move a child ignored reaches its parents too; each copy resolves to the same control.
    QWidget* under = receiver->childAt(move.position().toPoint());
    const QString prefix = layoutPrefix(m_form.layout);
    for (QWidget* widget = under ? under : receiver; widget && widget != m_form.root; widget = widget->parentWidget()) {
        // Parts of a control (a combo box's edit line, a list's viewport) carry no role name.
        const QString name = widget->objectName();
        if (!name.startsWith(prefix) || isTabPage(widget))
            continue;
        const int x = widget->mapFromGlobal(move.globalPosition()).toPoint().x();
        apply(hints::mouseOver(QStringView(name).mid(prefix.size()), m_form.layout, state(), x));
        return;
    }
}

hints::WindowState WindowHints::state() const {
    hints::WindowState state;
    state.addressCaption = m_form.control<QLabel>(roles::地址标签)->text();
    state.paperA4 = m_settings.paperA4();
    state.searchRangeCaption = m_form.control<QLabel>(roles::关键字标签)->text();
    state.templateButtonAlwaysShown = m_settings.templateButtonShown();
    state.diagnosisPageCurrent =
        m_form.control<QTabWidget>(roles::主高级选择夹)->currentWidget() == m_form.control<QWidget>(roles::诊断页);
    if (m_form.layout == Layout::Large)
        state.templateFolderPageCurrent = m_form.control<QTabWidget>(roles::模板高级选择夹)->currentWidget()
                                          == m_form.control<QWidget>(roles::个人模板页);
    return state;
}

void WindowHints::apply(const hints::Reaction& reaction) {
    if (reaction.hint)
        show(*reaction.hint);
    if (reaction.templateButton != hints::TemplateButton::Unchanged)
        m_form.control<QWidget>(roles::个人模板按钮)
            ->setVisible(reaction.templateButton == hints::TemplateButton::Show);
    if (reaction.clearFolderHint)
        hints::showHint(*m_form.control<QLabel>(roles::模板夹提示透明标签), {});
}

}  // namespace lumeso::ui
