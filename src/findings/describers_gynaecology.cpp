#include "findings/describer.h"

namespace lumeso::findings::describers {

Description uterus(const DescriberInput&) { return {}; }

Description veryEarlyPregnancy(const DescriberInput&) { return {}; }

Description earlyPregnancy(const DescriberInput&) { return {}; }

Description adnexa(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
