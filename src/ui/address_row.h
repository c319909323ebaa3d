#pragma once

#include "ui/form_rules.h"

#include <QWidget>

namespace lumeso::ui {

// Moves an address row's controls to the geometry of its label text; the label itself stays
// where the form put it and only changes its width.
inline void placeAddressRow(QWidget* label, QWidget* address, QWidget* departmentLabel, QWidget* department,
                            const AddressGeometry& geometry) {
    const int left = label->x();
    const auto place = [](QWidget* widget, std::optional<int> x, std::optional<int> width) {
        widget->setGeometry(x.value_or(widget->x()), widget->y(), width.value_or(widget->width()), widget->height());
    };
    const auto fromLabel = [left](std::optional<int> offset) {
        return offset ? std::optional<int>(left + *offset) : std::nullopt;
    };
    place(label, {}, geometry.labelWidth);
    place(address, left + geometry.addressLeft, geometry.addressWidth);
    place(departmentLabel, fromLabel(geometry.departmentLabelLeft), {});
    place(department, fromLabel(geometry.departmentLeft), geometry.departmentWidth);
}

}  // namespace lumeso::ui
