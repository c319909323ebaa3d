#pragma once

// Small building blocks shared by the organ describers: slot rules applied in table order
// (rows of code_table.h), the B-mode endings of colour Doppler tails and the
// finish that turns an organ's text into one sentence.

#include "findings/code_table.h"
#include "findings/describer.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace lumeso::findings::describers {

// Each picked rule replaces the slot, in table order, so the last picked row wins.
inline void replaceWhenPicked(const DescriberInput& in, QString& slot, std::initializer_list<CodeText> rules) {
    for (const CodeText& rule : rules) {
        if (in.has(rule.code))
            slot = rule.text.toString();
    }
}

// Each picked rule appends its text to the slot, in table order.
inline void addWhenPicked(const DescriberInput& in, QString& slot, std::initializer_list<CodeText> rules) {
    for (const CodeText& rule : rules) {
        if (in.has(rule.code))
            slot += rule.text;
    }
}

// A colour Doppler tail, or the mark that stands in its place in a B-mode report.
inline QString fullStopTail(const DescriberInput& in, const QString& colourTail) {
    return in.form(colourTail, QStringLiteral("。"));
}
inline QString commaTail(const DescriberInput& in, const QString& colourTail) {
    return in.form(colourTail, QStringLiteral("，"));
}
inline QString colourOnly(const DescriberInput& in, const QString& colourText) {
    return in.form(colourText, QString());
}

// The organ's text as one sentence: every "。" becomes "，", then the last mark becomes "。".
inline QString asOneSentence(QString text) {
    text.replace(QStringLiteral("。"), QStringLiteral("，"));
    if (!text.isEmpty())
        text.back() = u'。';
    return text;
}

}  // namespace lumeso::findings::describers
