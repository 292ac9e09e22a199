#pragma once

// Where the web view may go. The top-level page stays on the application's own origin; frames inside it
// may also load what the page's content security policy lets frames load (its frame-src: the bot
// challenge), and empty frames. The policy itself still decides, in the page, which frames may load.

#include <string>
#include <string_view>
#include <vector>

namespace calmeria::shell {

struct NavigationRule {
  std::vector<std::string> page_origins;   // the application's own (scheme://host[:port])
  std::vector<std::string> frame_origins;  // the policy's frame-src origins

  // The top-level page may show `uri`.
  bool allows_page(std::string_view uri) const;
  // A frame may load `uri`: a page origin, a frame origin, or an empty frame (about:blank, about:srcdoc).
  bool allows_frame(std::string_view uri) const;
  // A navigation whose frame is not known yet (the web view asks before it says which frame it is for):
  // it starts when a frame could load it; a top-level one is then held to allows_page as it starts.
  bool may_start(std::string_view uri) const { return allows_frame(uri); }
};

}  // namespace calmeria::shell
