#include "conclusion/phrase.h"

namespace lumeso::conclusion::phrases {

Phrase bodySurface(const PhraseInput&) { return {}; }

Phrase legVessels(const PhraseInput&) { return {}; }

}  // namespace lumeso::conclusion::phrases
