#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

// What the description and the conclusion generators share about an organ's selection
// text: tests over several item codes, and the rows of their {item code, text} tables.
namespace lumeso::findings {

// True when at least one of the codes occurs in the selection text.
inline bool anyPicked(const QString& selection, QStringView codes) {
    return std::any_of(codes.begin(), codes.end(), [&selection](QChar code) { return selection.contains(code); });
}

// True when every one of the codes occurs in the selection text (so for no codes).
inline bool allPicked(const QString& selection, QStringView codes) {
    return std::all_of(codes.begin(), codes.end(), [&selection](QChar code) { return selection.contains(code); });
}

// One row of a code table: an item code and the text it brings. The text is viewed, not
// owned: a literal, or a text built for the one call that walks the rows.
struct CodeText {
    char16_t code;
    QStringView text;
};

}  // namespace lumeso::findings
