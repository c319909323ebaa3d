#pragma once

#include <QAbstractSpinBox>

namespace lumeso::ui {

// Two arrows and nothing else: each step is reported as +1 or -1 and the box beside it
// decides what that means.
class StepSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit StepSpinner(QWidget* parent = nullptr) : QAbstractSpinBox(parent) {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setFocusPolicy(Qt::NoFocus);
    }

    void stepBy(int steps) override { emit stepped(steps); }

signals:
    void stepped(int steps);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace lumeso::ui
