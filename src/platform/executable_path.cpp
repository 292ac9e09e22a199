/*
 * Asks the operating system for the path of the running program and hands it on only if it is
 * absolute.
 */
#include "platform/executable_path.h"

#include <system_error>

#ifdef __APPLE__
#include <mach-o/dyld.h>

#include <vector>
#endif

namespace calmeria::platform {
namespace fs = std::filesystem;

std::optional<fs::path> current_executable() {
  std::error_code error;
#ifdef __APPLE__
  uint32_t size = 0;
  // With a size of zero this call fails on purpose and stores the needed buffer size in `size`.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return std::nullopt;
  fs::path path = fs::canonical(buffer.data(), error);
#else
  fs::path path = fs::read_symlink("/proc/self/exe", error);
#endif
  if (error || path.empty() || !path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace calmeria::platform
