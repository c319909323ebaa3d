#include "conclusion/phrase.h"

namespace lumeso::conclusion::phrases {

Phrase kidney(const PhraseInput&) { return {}; }

Phrase bladder(const PhraseInput&) { return {}; }

Phrase prostate(const PhraseInput&) { return {}; }

Phrase seminalVesicles(const PhraseInput&) { return {}; }

Phrase testis(const PhraseInput&) { return {}; }

}  // namespace lumeso::conclusion::phrases
