#pragma once

#include "findings/selection.h"

#include <QString>

namespace lumeso::conclusion {

// The quick remarks text: the obstetric disclaimer when a mid or late pregnancy stage is
// ticked, otherwise the general one. It replaces the remarks, it is never appended.
QString quickRemarks(const findings::Selection& selection);

}  // namespace lumeso::conclusion
