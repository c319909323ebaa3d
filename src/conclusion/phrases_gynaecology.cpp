#include "conclusion/phrase.h"

namespace lumeso::conclusion::phrases {

Phrase uterus(const PhraseInput&) { return {}; }

Phrase veryEarlyPregnancy(const PhraseInput&) { return {}; }

Phrase earlyPregnancy(const PhraseInput&) { return {}; }

Phrase earlyMidPregnancy(const PhraseInput&) { return {}; }

Phrase midLatePregnancy(const PhraseInput&) { return {}; }

Phrase adnexa(const PhraseInput&) { return {}; }

}  // namespace lumeso::conclusion::phrases
