#include "conclusion/phrase.h"

namespace lumeso::conclusion::phrases {

Phrase heart(const PhraseInput&) { return {}; }

Phrase carotid(const PhraseInput&) { return {}; }

Phrase eye(const PhraseInput&) { return {}; }

Phrase thyroid(const PhraseInput&) { return {}; }

Phrase breast(const PhraseInput&) { return {}; }

}  // namespace lumeso::conclusion::phrases
