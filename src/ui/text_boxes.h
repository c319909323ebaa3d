#pragma once

#include "common/gbk.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace lumeso::ui {

// Adds a generated or stored text at the end of a report box, whatever the caret's place,
// its CR LF line breaks shown as the box's; nothing for an empty text, so that the box's
// undo history stays as it was.
inline void appendToBox(QPlainTextEdit* box, const QString& storedText) {
    if (storedText.isEmpty())
        return;
    QTextCursor end = box->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text::toBoxLineBreaks(storedText));
}

}  // namespace lumeso::ui
