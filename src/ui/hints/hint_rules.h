#pragma once

#include "ui/form_roles.h"

#include <QString>
#include <QStringView>

#include <optional>

// What moving the mouse over a control of the main window does to the hint line and to the
// personal template button. The rules need no widgets: the window reads the state they
// depend on at the moment the mouse arrives and applies the reaction.
namespace lumeso::ui::hints {

// The window state some hints follow.
struct WindowState {
    QString addressCaption;  // caption of `地址标签`
    bool paperA4 = false;
    QString searchRangeCaption;              // caption of `关键字标签`
    bool templateButtonAlwaysShown = false;  // `xsanniu` "显示"
    bool diagnosisPageCurrent = false;       // of the main tab control
    bool templateFolderPageCurrent = false;  // of the large layout's organ tab control
};

enum class TemplateButton { Unchanged, Show, Hide };

struct Reaction {
    // The text for the hint line (empty clears it); none leaves the line as it is.
    std::optional<QString> hint;
    TemplateButton templateButton = TemplateButton::Unchanged;
    // The large layout's template folder hint line is cleared too.
    bool clearFolderHint = false;
};

// x: the mouse position relative to the control's left edge. A control without a rule, or a
// search-range control while the caption names no range, gives an empty reaction.
Reaction mouseOver(QStringView role, Layout layout, const WindowState& state, int x);

}  // namespace lumeso::ui::hints
