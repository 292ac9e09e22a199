#pragma once

// One web view as the platform-neutral engine (shell/page_engine.h) sees it, whatever engine draws it: the
// few operations the engine asks of it, and the events a backend reports back. A backend (shell/gtk/ today)
// turns its web view's own signals into WebViewEvents calls and carries out WebView calls with its own API.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/asset_table.h"

namespace calmeria::shell {

// The application's own scheme: the backend registers it (secure and CORS-enabled, where its web view makes
// that a choice) and hands every request on it to WebViewEvents::on_scheme_request.
inline constexpr std::string_view kAppScheme = "calmeria";
inline constexpr std::string_view kAppOrigin = "calmeria://localhost";
// The script message handler the page posts its calls to; its messages go to WebViewEvents::on_page_message.
inline constexpr std::string_view kMessageChannel = "calmeria";

class WebView {
 public:
  virtual ~WebView() = default;
  // Starts loading `url` as the top-level page.
  virtual void load(const std::string& url) = 0;
  // Loads the current page again (after its web process ended).
  virtual void reload() = 0;
  // Ends the page's web process; its end is then reported like any other (and the page loaded again).
  virtual void end_web_process() = 0;
  // Runs `script` in the top-level page, asynchronously, in call order; its result is dropped.
  virtual void evaluate(const std::string& script) = 0;
  // Asks the page's web process for a trivial answer; `answered` runs on the main thread once it comes, or
  // once the request failed (the page went away meanwhile): only a process that hangs never calls it.
  virtual void ping(std::function<void()> answered) = 0;
  // Runs `script` at document start in the top frame of every page whose address matches `allowed_pages` (a
  // pattern where `*` stands for any text), for the loads started from now on, after the scripts added
  // before.
  virtual void add_document_start_script(const std::string& script, const std::string& allowed_pages) = 0;
};

// The answer to a request on the application's scheme. A request for another host fails (`found` false).
struct SchemeAnswer {
  bool found = false;
  int status = 0;
  std::string mime_type;                                     // the content type without its parameters
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type first
  // The response whose body() the web view reads; it owns decoded bytes, or views the executable's memory.
  std::unique_ptr<assets::Response> response;
};

// A navigation the web view asks about: a top-level or frame load, a link click (from the mouse, the
// keyboard or script), or a request for a new window.
struct NavigationRequest {
  std::string uri;
  bool is_link_click = false;
  bool opens_new_window = false;
  int button = 1;  // 0, a link activated from the keyboard or by script, counts as the primary button
  bool control = false;
  bool shift = false;
  bool command = false;
  bool option = false;
};

// Why a load did not finish, as far as the engine cares.
enum class LoadFailure {
  kCancelled,            // stopped, or replaced by another load
  kInterruptedByPolicy,  // the navigation was ignored by a policy decision (the host's own refusals)
  kOther,                // a real failure: network, missing resource, bad content
};

// Why the process that ran the page went away.
enum class WebProcessEnd { kCrashed, kExceededMemoryLimit, kEnded };

// What a backend reports, on the main thread. `label` is the label of the window whose web view it concerns.
class WebViewEvents {
 public:
  virtual ~WebViewEvents() = default;

  // A request on the application's scheme: `path` is its path and `range` its `Range` header (empty: none).
  virtual SchemeAnswer on_scheme_request(std::string_view uri, std::string_view path,
                                         std::string_view range) = 0;
  // A message the page posted on the message channel, while the view showed `page_uri`.
  virtual void on_page_message(std::string_view label, std::string_view page_uri, std::string_view text) = 0;
  // True: the web view goes on; false: it ignores the navigation (the engine has done what else was needed).
  virtual bool on_navigation_request(const NavigationRequest& request) = 0;
  // A new top-level document committed at `uri` (empty when the view does not say).
  virtual void on_load_committed(std::string_view label, std::string_view uri) = 0;
  // A top-level load of `uri` failed with `message`. True: the engine has taken over (the backend shows no
  // error page of its own); false: the web view does as it usually does.
  virtual bool on_load_failed(std::string_view label, std::string_view uri, LoadFailure failure,
                              std::string_view message) = 0;
  // The web process of the view went away; the view shows nothing until it is loaded again.
  virtual void on_web_process_ended(std::string_view label, WebProcessEnd end) = 0;
};

}  // namespace calmeria::shell
