#include "findings/describer.h"

namespace lumeso::findings::describers {

Description heart(const DescriberInput&) { return {}; }

Description carotid(const DescriberInput&) { return {}; }

Description eye(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
