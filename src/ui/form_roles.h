#pragma once

#include "ui/form_rules.h"
#include "ui/forms/roles.h"

#include <QString>

// Role names and object names of the main-window forms, QtCore only, for libraries without
// widgets; the views reach the controls through Form (ui/form.h).
namespace lumeso::ui {

inline QString roleName(roles::AnyRole role) { return QString::fromUtf16(role.name); }

// The control's objectName in that layout: prefix 小 or 大, then the role.
inline QString objectName(Layout layout, roles::AnyRole role) { return layoutPrefix(layout) + roleName(role); }

}  // namespace lumeso::ui
