#pragma once

#include <optional>

namespace lumeso::ui {

// The keyboard's Num Lock state on X11, so ages can be typed on the number pad. Without
// an X11 display there is nothing to switch: the state is unknown and nothing happens.
std::optional<bool> numLockOn();
void switchNumLockOn();

}  // namespace lumeso::ui
