#pragma once

#include "ui/form.h"
#include "ui_main_large.h"
#include "ui_main_small.h"

#include <QWidget>

#include <memory>

// The generated form of one layout on a plain widget, as the main window sets it up, for
// driving the panel binders without the rest of the window.
inline std::unique_ptr<QWidget> makeForm(lumeso::ui::Layout layout) {
    auto root = std::make_unique<QWidget>();
    if (layout == lumeso::ui::Layout::Small) {
        Ui::window form;
        form.setupUi(root.get());
    } else {
        Ui::window6 form;
        form.setupUi(root.get());
    }
    return root;
}
