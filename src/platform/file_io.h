#pragma once

// Small file helpers shared by the host's own files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calmeria::platform {

// The whole file, or nothing when it cannot be read (missing, a directory, no permission).
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace calmeria::platform

namespace calmeria::platform {

// Bytes an unprivileged user may still write on the file system holding `path`, or nothing when unknown.
std::optional<std::uint64_t> free_space(const std::filesystem::path& path);

}  // namespace calmeria::platform
