#include "findings/describer.h"

namespace lumeso::findings::describers {

Description thyroid(const DescriberInput&) { return {}; }

Description breast(const DescriberInput&) { return {}; }

Description stomach(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
