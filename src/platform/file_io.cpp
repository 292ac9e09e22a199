/*
 * Reads whole files and measures free disk space, reporting failure as an empty optional instead
 * of throwing.
 */
#include "platform/file_io.h"

#include <sys/statvfs.h>

#include <fstream>
#include <sstream>

namespace calmeria::platform {
namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file sets the fail bit on `content`, not on `in`, so it yields an empty string, not a
  // failure.
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

}  // namespace calmeria::platform

namespace calmeria::platform {

std::optional<std::uint64_t> free_space(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  // Widened before multiplying, so a 32-bit block count cannot overflow: 2,000,000 blocks of 4096
  // bytes give 8,192,000,000.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace calmeria::platform
