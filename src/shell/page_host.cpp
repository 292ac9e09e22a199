/*
 * Answers the page engine's questions about the page from a configuration fixed at construction.
 * The constructor settles the page's address and the origins that navigation accepts; after that
 * the methods are const and keep nothing between calls. A request on the application's scheme is
 * served from the composed tracks' folder or the embedded assets and then given its headers. A
 * navigation request passes the link-click rules first and the origin rules second.
 */
#include "shell/page_host.h"

#include "composer/library/composed_catalogue.h"
#include "shell/bridge.h"

namespace calmeria::shell {

// config_ is declared before page_url_, so it is already filled when page_url_ is worked out from
// it; keep the members in that order.
PageHost::PageHost(PageHostConfig config)
    : config_(std::move(config)),
      page_url_(config_.dev_server_url.empty() ? std::string(kAppOrigin) + "/" : config_.dev_server_url) {
  // There is one page origin: a development server's replaces the application's own, and the same
  // list is what trusted_origins() hands out.
  navigation_.page_origins = {config_.dev_server_url.empty() ? std::string(kAppOrigin)
                                                             : origin_of(config_.dev_server_url)};
  if (!config_.human_verification_origin.empty()) {
    navigation_.frame_origins.push_back(origin_of(config_.human_verification_origin));
  }
}

std::vector<std::string> PageHost::document_start_scripts(std::string_view session_token) const {
  std::vector<std::string> scripts{bridge_page_script(session_token)};
  scripts.insert(scripts.end(), config_.page_scripts.begin(), config_.page_scripts.end());
  return scripts;
}

SchemeAnswer PageHost::answer_scheme_request(std::string_view uri, std::string_view path,
                                             std::string_view range) const {
  SchemeAnswer answer;
  // This check comes before either source is chosen, so without an asset table composed tracks go
  // unanswered too.
  if (config_.assets == nullptr || origin_of(uri) != kAppOrigin) return answer;
  answer.found = true;
  answer.response = path.starts_with(composed::kServedPrefix)
                        ? std::make_unique<assets::Response>(serve_composed(path, range))
                        : std::make_unique<assets::Response>(
                              assets::serve(*config_.assets, path.empty() ? "/" : path, range));
  const assets::Response& served = *answer.response;
  answer.status = served.status;
  // "text/plain; charset=utf-8" gives "text/plain"; a type without a semicolon stays whole,
  // because find then returns npos.
  answer.mime_type = served.content_type.substr(0, served.content_type.find(';'));
  answer.headers.emplace_back("Content-Type", served.content_type);
  answer.headers.emplace_back("Accept-Ranges", "bytes");
  if (!served.content_range.empty()) answer.headers.emplace_back("Content-Range", served.content_range);
  if (served.is_html) answer.headers.emplace_back("Content-Security-Policy", config_.content_security_policy);
  return answer;
}

// Only `/composed/<id>.mp3` with a composed track's id, written as the host writes it: no other name can
// reach the folder, let alone leave it.
assets::Response PageHost::serve_composed(std::string_view path, std::string_view range) const {
  // The caller has matched kServedPrefix already, so substr starts inside the path or at its end.
  const std::optional<std::int64_t> id =
      composed::id_of_file_name(path.substr(composed::kServedPrefix.size()));
  // With an empty folder the joined path would be relative to the working directory, so it counts
  // as not found.
  if (!id || config_.composed_dir.empty()) {
    assets::Response missing;
    missing.status = 404;
    missing.content_type = "text/plain; charset=utf-8";
    missing.set_owned_body("not found");
    return missing;
  }
  return assets::serve_file(config_.composed_dir / composed::track_file_name(*id), "audio/mpeg", range);
}

// A link click the host takes over opens outside, or nowhere; otherwise the top frame stays on the
// application's own page and no second window is made.
NavigationDecision PageHost::decide_navigation(const NavigationRequest& request) const {
  if (!request.uri.empty() && request.is_link_click) {
    const core::LinkClick click{
        .button = request.button == 0 ? 1 : request.button,
        .opens_new_window = request.opens_new_window,
        .control = request.control,
        .shift = request.shift,
        .command = request.command,
        .option = request.option,
        .url = request.uri,
    };
    switch (core::decide_link_click(click, config_.link_scope)) {
      case core::LinkAction::kOpenExternally:
        return NavigationDecision::kOpenExternally;
      case core::LinkAction::kIgnore:
        return NavigationDecision::kIgnore;
      case core::LinkAction::kNavigate:
        // A link that may navigate still has to pass the new-window and origin checks below.
        break;
    }
  }
  // Tested before the origin, so a new window for a foreign address is ignored quietly rather than
  // refused and reported.
  if (request.opens_new_window) return NavigationDecision::kIgnore;
  if (!request.uri.empty() && !navigation_.may_start(request.uri)) return NavigationDecision::kRefuse;
  return NavigationDecision::kAllow;
}

}  // namespace calmeria::shell
