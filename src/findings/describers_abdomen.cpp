#include "findings/describer.h"

namespace lumeso::findings::describers {

Description liver(const DescriberInput&) { return {}; }

Description gallbladder(const DescriberInput&) { return {}; }

Description pancreas(const DescriberInput&) { return {}; }

Description spleen(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
