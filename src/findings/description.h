#pragma once

#include "findings/selection.h"

#include <QString>

namespace lumeso::findings {

// The quick description (超声所见) of the findings state: the normal text or the describer's
// text of every ticked organ, in the fixed organ order, with the fetus and the mother under
// their own headings when both are present. Empty when nothing is ticked.
QString generateDescription(const Selection& selection, ReportType reportType);

}  // namespace lumeso::findings
