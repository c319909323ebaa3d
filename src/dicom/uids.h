#pragma once

#include <QString>

namespace lumeso::dicom {

// A new globally unique DICOM UID under the root 2.25 (a random UUID written as one
// decimal number), so no registered organisation root is needed.
QString newUid();

}  // namespace lumeso::dicom
