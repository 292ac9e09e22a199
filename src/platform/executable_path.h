#pragma once

#include <filesystem>
#include <optional>

namespace calmeria::platform {

// The absolute path of the running executable, or nothing when the system does not tell.
std::optional<std::filesystem::path> current_executable();

}  // namespace calmeria::platform
