#pragma once

// Small building blocks shared by the organ describers: picked tests over several codes,
// slot rules applied in table order, the B-mode endings of colour Doppler tails and the
// finish that turns an organ's text into one sentence.

#include "findings/describer.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace lumeso::findings::describers {

// One row of a slot's rule table: the item code and the text it brings.
struct Rule {
    char16_t code;
    QString text;
};

// True when at least one of the codes is picked.
inline bool anyPicked(const DescriberInput& in, QStringView codes) {
    for (const QChar code : codes) {
        if (in.codes.contains(code))
            return true;
    }
    return false;
}

// Each picked rule replaces the slot, in table order, so the last picked row wins.
inline void replaceWhenPicked(const DescriberInput& in, QString& slot, std::initializer_list<Rule> rules) {
    for (const Rule& rule : rules) {
        if (in.has(rule.code))
            slot = rule.text;
    }
}

// Each picked rule appends its text to the slot, in table order.
inline void addWhenPicked(const DescriberInput& in, QString& slot, std::initializer_list<Rule> rules) {
    for (const Rule& rule : rules) {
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

} // namespace lumeso::findings::describers
