#include "findings/describer.h"

namespace lumeso::findings::describers {

Description earlyMidPregnancy(const DescriberInput&) { return {}; }

Description midLatePregnancy(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
