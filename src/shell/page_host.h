#pragma once

// What the host decides about its page, whatever web view shows it: the page's address and the origins
// trusted to call the host, the scripts the page gets at document start, the answers to requests on the
// application's scheme (with the content security policy on HTML), and where the page and its links may go.
// The page engine (shell/page_engine.h) asks these questions and carries out the answers through a web view.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_table.h"
#include "core/link_opener.h"
#include "shell/navigation_rule.h"
#include "shell/web_view.h"

namespace calmeria::shell {

struct PageHostConfig {
  // A development build loads this address (`npm run dev`) instead of the embedded files.
  std::string dev_server_url{};
  const assets::AssetTable* assets = nullptr;
  // The content security policy every HTML answer carries.
  std::string content_security_policy{};
  // The origin of the sign-in forms' bot challenge, the one foreign origin a frame may load; empty: none.
  std::string human_verification_origin{};
  // Link clicks the host takes over open only inside this scope (see core::decide_link_click).
  core::LinkScope link_scope{};
  // The composed tracks' folder, served as `/composed/<id>.mp3`; empty: none.
  std::filesystem::path composed_dir{};
  // Scripts run at document start after the bridge's own, in this order.
  std::vector<std::string> page_scripts{};
};

enum class NavigationDecision {
  kAllow,           // the web view goes on
  kOpenExternally,  // ignore it in the web view and open the address with the system's handler
  kIgnore,          // ignore it quietly (a new window, a link the host keeps from opening)
  kRefuse,          // ignore it and report it: the page tried to go where it may not
};

class PageHost {
 public:
  explicit PageHost(PageHostConfig config);

  // The address the web view loads: the embedded page on the application's scheme, or the development server.
  const std::string& page_url() const { return page_url_; }
  // The origins whose pages may call the host (the bridge's trusted origins).
  const std::vector<std::string>& trusted_origins() const { return navigation_.page_origins; }
  // The pattern of the pages the document-start scripts are injected into (the top frame only).
  std::string script_allow_pattern() const { return page_url_ + "*"; }
  // Every script the page gets at document start, in order: the bridge with `session_token` in place, then
  // the configured ones.
  std::vector<std::string> document_start_scripts(std::string_view session_token) const;

  // The answer to `uri` on the application's scheme; `path` is its path and `range` its `Range` header.
  SchemeAnswer answer_scheme_request(std::string_view uri, std::string_view path,
                                     std::string_view range) const;

  NavigationDecision decide_navigation(const NavigationRequest& request) const;
  // The top-level page may show `uri`; a committed or failed load elsewhere goes back to page_url().
  bool keeps_page(std::string_view uri) const { return navigation_.allows_page(uri); }

 private:
  assets::Response serve_composed(std::string_view path, std::string_view range) const;

  PageHostConfig config_;
  std::string page_url_;
  NavigationRule navigation_;
};

}  // namespace calmeria::shell
