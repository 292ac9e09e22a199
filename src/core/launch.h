#pragma once

// Facts about this launch that the host fixes at start-up.

#include <span>
#include <string>
#include <string_view>

namespace calmeria::core {

// True when one of the arguments (the program name excluded) is exactly `--autostart`.
bool is_autostart_launch(std::span<const char* const> arguments);

// True when one of the arguments is exactly `--version`: the program prints `version_line` and ends.
bool is_version_request(std::span<const char* const> arguments);

// "Calmeria 0.1.0": the product name and version, as `--version` prints them.
std::string version_line(std::string_view product, std::string_view version);

}  // namespace calmeria::core
