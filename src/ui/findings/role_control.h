#pragma once

#include <QString>
#include <QWidget>

namespace lumeso::ui {

// The control of a role (objectName = layout prefix + role) under a window's form. A role
// missing from the form is a fault of the form, so it stops the program at once.
template <typename T>
T* roleControl(const QWidget* root, const QString& prefix, const QString& role) {
    T* control = root->findChild<T*>(prefix + role);
    if (!control)
        qFatal("the window form lacks the control %s", qUtf8Printable(prefix + role));
    return control;
}

}  // namespace lumeso::ui
