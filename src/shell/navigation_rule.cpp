/*
 * Decides by exact origin whether the page or a frame may load a URI.
 */
#include "shell/navigation_rule.h"

#include <algorithm>

#include "shell/bridge.h"

namespace calmeria::shell {
namespace {

bool listed(const std::vector<std::string>& origins, std::string_view uri) {
  const std::string origin = origin_of(uri);
  // A URI without an origin is refused before the search, so an empty list entry cannot match it.
  return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

}  // namespace

bool NavigationRule::allows_page(std::string_view uri) const { return listed(page_origins, uri); }

bool NavigationRule::allows_frame(std::string_view uri) const {
  if (uri == "about:blank" || uri == "about:srcdoc") return true;
  return listed(page_origins, uri) || listed(frame_origins, uri);
}

}  // namespace calmeria::shell
