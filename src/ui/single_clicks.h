#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

#include <memory>

namespace lumeso::ui {

// Connects a button's clicks to an action, taking a click that comes within the double-click
// interval of the last one acted on as the second half of a double click and ignoring it: a
// double click prints one page, appends a text once.
template <typename Action>
void connectSingleClicks(QAbstractButton* button, QObject* context, Action action) {
    auto lastActedOn = std::make_shared<QElapsedTimer>();
    QObject::connect(button, &QAbstractButton::clicked, context, [lastActedOn, action = std::move(action)] {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (lastActedOn->isValid() && lastActedOn->elapsed() < interval)
            return;
        lastActedOn->start();
        action();
    });
}

}  // namespace lumeso::ui
