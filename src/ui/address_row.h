#pragma once

#include "ui/form_rules.h"

#include <QWidget>

namespace lumeso::ui {

// Moves an address row's controls to the geometry of its label text; the label itself stays
// where the form put it and only changes its width. shift: how far the row stands right of
// the exam form's row (0 for the exam form itself).
inline void placeAddressRow(QWidget* label, QWidget* address, QWidget* departmentLabel, QWidget* department,
                            const AddressGeometry& geometry, int shift = 0) {
    const auto place = [shift](QWidget* widget, std::optional<int> x, std::optional<int> width) {
        widget->setGeometry(
            x ? *x + shift : widget->x(), widget->y(), width.value_or(widget->width()), widget->height());
    };
    place(label, {}, geometry.labelWidth);
    place(address, geometry.addressLeft, geometry.addressWidth);
    place(departmentLabel, geometry.departmentLabelLeft, {});
    place(department, geometry.departmentLeft, geometry.departmentWidth);
}

}  // namespace lumeso::ui
