#pragma once

// Small building blocks shared by the gynaecology, appendix, intestine, body-surface and
// leg-vessel describers: phrase tables keyed by item code, and the one-sentence finish.

#include "findings/describer.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace lumeso::findings::phrase_tables {

// One entry's phrase and its colour Doppler tail. An empty tail means the phrase carries its
// own ending in both report types.
struct TailedPhrase {
    char16_t code;
    QStringView phrase;
    QStringView colourTail = {};
};

inline bool anyPicked(const DescriberInput& in, QStringView codes) {
    for (const QChar code : codes)
        if (in.has(code.unicode()))
            return true;
    return false;
}

// The phrases of the picked entries in table order, each followed by its colour tail, or in
// a B-mode report by bModeTail.
inline QStringList pickedPhrases(const DescriberInput& in, std::span<const TailedPhrase> table,
                                 QStringView bModeTail) {
    QStringList phrases;
    for (const TailedPhrase& entry : table) {
        if (!in.has(entry.code))
            continue;
        QString phrase = entry.phrase.toString();
        if (!entry.colourTail.isEmpty())
            phrase += in.colour() ? entry.colourTail : bModeTail;
        phrases << phrase;
    }
    return phrases;
}

inline QString joinPicked(const DescriberInput& in, std::span<const TailedPhrase> table,
                          QStringView bModeTail) {
    return pickedPhrases(in, table, bModeTail).join(QString());
}

// The phrase of the last picked entry of a table whose later entries replace earlier ones;
// empty when none is picked.
inline QString lastPicked(const DescriberInput& in, std::span<const TailedPhrase> table) {
    QString text;
    for (const TailedPhrase& entry : table)
        if (in.has(entry.code))
            text = entry.phrase.toString();
    return text;
}

// Makes the organ's text one sentence: inner full stops become commas and the final mark a
// full stop.
inline QString finishSentence(QString text) {
    text.replace(QChar(u'。'), QChar(u'，'));
    if (!text.isEmpty())
        text.back() = QChar(u'。');
    return text;
}

}  // namespace lumeso::findings::phrase_tables
