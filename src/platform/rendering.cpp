/*
 * Looks for an entry named like `renderD128`; a missing or unreadable directory sets the error
 * code and counts as having none.
 */
#include "platform/rendering.h"

#include <system_error>

namespace calmeria::platform {

bool has_gpu_render_node(const std::filesystem::path& dri_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace calmeria::platform
