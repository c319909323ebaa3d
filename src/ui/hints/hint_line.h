#pragma once

#include <QLabel>
#include <QString>

namespace lumeso::ui::hints {

// Shows text on a hint line. A line that already shows it is left alone, so a stream of
// mouse moves over one control does not redraw it; an empty text clears the line.
inline void showHint(QLabel& line, const QString& text) {
    if (line.text() != text)
        line.setText(text);
}

}  // namespace lumeso::ui::hints
