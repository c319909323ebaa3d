#pragma once

#include <QString>
#include <QStringList>

namespace lumeso::conclusion {

// What a conclusion phrase builder returns. Builders set only the fields their organ has.
struct Phrase {
    QString text;                // carries its own closing "。"
    bool shown = true;           // result: true = a finding; false = not shown, phrase not used
    bool ureterNormal = false;   // kidneys: that side's ureter is not involved
    bool pouchEffusion = false;  // uterus and pregnancy: report "子宫直肠窝积液" on its own
    bool bothOvaries = false;    // adnexa: a finding that concerns both ovaries was picked
    QString normalSideName;      // carotid, seminal vesicles: "右侧…", "左侧…" or empty
};

// Inputs of one builder call: the organ's selection text (never empty) and, for the organs
// whose builder takes one, the side word "右", "左" or "双".
struct PhraseInput {
    const QString& codes;
    QString sideWord;

    bool has(char16_t code) const { return codes.contains(QChar(code)); }
};

// 伴-joining: the first phrase starts the result, every later one follows as "伴" + phrase.
class WithJoin {
public:
    void add(const QString& phrase) {
        if (!m_text.isEmpty())
            m_text += QStringLiteral("伴");
        m_text += phrase;
    }
    void addIf(bool condition, const QString& phrase) {
        if (condition)
            add(phrase);
    }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Explicit forms: the first phrase found uses its first form, every later one its
// following form.
class FormJoin {
public:
    void add(const QString& firstForm, const QString& followingForm) {
        m_text += m_text.isEmpty() ? firstForm : followingForm;
    }
    void addIf(bool condition, const QString& firstForm, const QString& followingForm) {
        if (condition)
            add(firstForm, followingForm);
    }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The phrase builders, one per organ, grouped by family (each family in its own source file).
namespace phrases {
// Heart, neck, eyes, breasts
Phrase heart(const PhraseInput&);
Phrase carotid(const PhraseInput&);
Phrase eye(const PhraseInput&);
Phrase thyroid(const PhraseInput&);
Phrase breast(const PhraseInput&);
// Abdominal organs
Phrase stomach(const PhraseInput&);
Phrase liver(const PhraseInput&);
Phrase gallbladder(const PhraseInput&);
Phrase pancreas(const PhraseInput&);
Phrase spleen(const PhraseInput&);
Phrase appendix(const PhraseInput&);
Phrase intestine(const PhraseInput&);
// Urinary tract and male organs
Phrase kidney(const PhraseInput&);
Phrase bladder(const PhraseInput&);
Phrase prostate(const PhraseInput&);
Phrase seminalVesicles(const PhraseInput&);
Phrase testis(const PhraseInput&);
// Uterus, pregnancy, adnexa
Phrase uterus(const PhraseInput&);
Phrase veryEarlyPregnancy(const PhraseInput&);
Phrase earlyPregnancy(const PhraseInput&);
Phrase earlyMidPregnancy(const PhraseInput&);
Phrase midLatePregnancy(const PhraseInput&);
Phrase adnexa(const PhraseInput&);
// Body surface, leg vessels
Phrase bodySurface(const PhraseInput&);
Phrase legVessels(const PhraseInput&);
}  // namespace phrases

}  // namespace lumeso::conclusion
