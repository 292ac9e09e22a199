#pragma once

#include <vector>

#include "core/window_state.h"

namespace calmeria::shell::gtk {

// The work areas of today's monitors, in the screen's logical coordinates, the primary monitor first.
std::vector<core::ScreenArea> screen_areas();

}  // namespace calmeria::shell::gtk
