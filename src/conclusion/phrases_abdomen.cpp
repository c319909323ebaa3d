/*
 * Supplies the abdominal builders; each ignores its input and returns a default Phrase, so the
 * text is empty, shown is true and no flag is set.
 */
#include "conclusion/phrase.h"

namespace lumeso::conclusion::phrases {

Phrase stomach(const PhraseInput&) { return {}; }

Phrase liver(const PhraseInput&) { return {}; }

Phrase gallbladder(const PhraseInput&) { return {}; }

Phrase pancreas(const PhraseInput&) { return {}; }

Phrase spleen(const PhraseInput&) { return {}; }

Phrase appendix(const PhraseInput&) { return {}; }

Phrase intestine(const PhraseInput&) { return {}; }

}  // namespace lumeso::conclusion::phrases
