#pragma once

#include "findings/selection.h"

#include <QString>

namespace lumeso::conclusion {

// The quick conclusion text (超声提示) for the findings state: numbered findings, one per
// line, and a closing sentence naming the normal organs. Empty when nothing is ticked.
// Reads only the examined flags and the selection texts.
QString generateConclusion(const findings::Selection& selection);

}  // namespace lumeso::conclusion
