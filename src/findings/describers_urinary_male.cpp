#include "findings/describer.h"

namespace lumeso::findings::describers {

Description kidney(const DescriberInput&) { return {}; }

Description bladder(const DescriberInput&) { return {}; }

Description prostate(const DescriberInput&) { return {}; }

Description seminalVesicles(const DescriberInput&) { return {}; }

Description testis(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
