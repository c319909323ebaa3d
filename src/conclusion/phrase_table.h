#pragma once

// Building blocks of the table-driven phrase builders: an organ's phrases are rows of
// {item code, text} walked in the table's order, whatever order the user picked them in.

#include "conclusion/phrase.h"
#include "findings/code_table.h"

#include <QStringView>

#include <span>

namespace lumeso::conclusion::phrase_table {

using findings::allPicked;
using findings::anyPicked;
using findings::CodeText;

inline QString joined(QStringView first, QStringView second) { return first.toString().append(second); }

// 伴-joins the texts of the picked rows, each written after the prefix (a side word or nothing).
inline void withJoinPicked(WithJoin& join, const PhraseInput& input, std::span<const CodeText> rows,
                           QStringView prefix = {}) {
    for (const CodeText& row : rows)
        join.addIf(input.has(row.code), joined(prefix, row.text));
}

// Joins the texts of the picked rows with a full-width comma before every later one.
inline void commaJoinPicked(FormJoin& join, const PhraseInput& input, std::span<const CodeText> rows,
                            QStringView prefix = {}) {
    for (const CodeText& row : rows) {
        const QString text = joined(prefix, row.text);
        join.addIf(input.has(row.code), text, QStringLiteral("，") + text);
    }
}

inline Phrase textPhrase(const QString& text) {
    Phrase phrase;
    phrase.text = text;
    return phrase;
}

inline QString closed(const QString& text) { return text + QStringLiteral("。"); }

// The side found normal in an organ whose one list names both sides: the right one when no
// right code is picked, else the left one when no left code is picked, else none.
inline QString normalSideName(const PhraseInput& input, QStringView rightCodes, QStringView leftCodes,
                              QStringView rightName, QStringView leftName) {
    if (!anyPicked(input.codes, rightCodes))
        return rightName.toString();
    if (!anyPicked(input.codes, leftCodes))
        return leftName.toString();
    return {};
}

}  // namespace lumeso::conclusion::phrase_table
