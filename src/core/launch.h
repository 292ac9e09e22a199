#pragma once

// Facts about this launch that the host fixes at start-up.

#include <span>
#include <string>
#include <string_view>

namespace calmeria::core {

// True when one of the arguments (the program name excluded) is exactly `--autostart`.
bool is_autostart_launch(std::span<const char* const> arguments);

}  // namespace calmeria::core
