/*
 * Defines the appendix, intestine, body surface and leg vessel describers, each returning an empty
 * Description whatever codes are picked.
 */
#include "findings/describer.h"

namespace lumeso::findings::describers {

Description appendix(const DescriberInput&) { return {}; }

Description intestine(const DescriberInput&) { return {}; }

Description bodySurface(const DescriberInput&) { return {}; }

Description legVessels(const DescriberInput&) { return {}; }

}  // namespace lumeso::findings::describers
