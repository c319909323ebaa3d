#pragma once

#include "ui/form_rules.h"
#include "ui/forms/roles.h"

#include <QObject>
#include <QString>

class QWidget;

// The one way into the main-window forms: a control is found by its generated role
// constant, so a misspelt role is a compile error. QtCore only, for libraries without widgets.
namespace lumeso::ui {

inline QString roleName(roles::Role role) { return QString::fromUtf16(role.name); }

// The control's objectName in that layout: prefix 小 or 大, then the role.
inline QString objectName(Layout layout, roles::Role role) { return layoutPrefix(layout) + roleName(role); }

// The control of a role under a window's form. A role missing from the form is a fault of
// the form, so it stops the program at once.
template <typename T>
T* control(const QObject* root, Layout layout, roles::Role role) {
    T* found = root->findChild<T*>(objectName(layout, role));
    if (!found)
        qFatal("the window form lacks the control %s", qUtf8Printable(objectName(layout, role)));
    return found;
}

// A layout's form as the views hold it: the widget the form was set up on and its layout.
struct Form {
    QWidget* root;
    Layout layout;

    template <typename T>
    T* control(roles::Role role) const {
        return ui::control<T>(root, layout, role);
    }
};

}  // namespace lumeso::ui
