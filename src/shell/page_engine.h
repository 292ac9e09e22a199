#pragma once

// The platform-neutral half of the window shell: it owns the page host and the page bridge, opens each
// window's web view through the backend (document-start scripts, then the page), and answers every web view
// event. What it decides: replies of the bridge go to the view of the window that called; a page that commits
// loses its listeners; a foreign page that commits (or fails to load) is logged and replaced by the
// application's page; a refused navigation is logged and ignored, a link taken over opens outside; cancelled
// loads and the host's own refusals are not failures; a web process that ended is logged and its page
// reloaded, at once or, when it keeps ending, after a growing wait (ReloadBackoff); a page that lost its
// sound output gets a new web process once the sound server answers; a web process that hangs is ended
// (ResponsivenessWatch), and its page reloaded like any other.

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/log.h"
#include "shell/bridge.h"
#include "shell/page_host.h"
#include "shell/reload_backoff.h"
#include "shell/responsiveness_watch.h"
#include "shell/shell.h"
#include "shell/web_view.h"

namespace calmeria::shell {

class PageEngine final : public WebViewEvents {
 public:
  // `logger` receives what goes wrong in the web views; without one, standard error does.
  PageEngine(PageHostConfig page, WebViewBackend& backend, std::shared_ptr<core::Logger> logger,
             std::string session_token = new_session_token());
  PageEngine(const PageEngine&) = delete;
  PageEngine& operator=(const PageEngine&) = delete;

  // Creates the window of `config` with its web view, gives the view the page's document-start scripts and
  // starts loading the page.
  WebView& open_window(const WindowConfig& config);

  Bridge& bridge() { return bridge_; }
  const PageHost& page() const { return page_; }
  // To the host's log (standard output and the log file), or standard error without one.
  void report(core::LogLevel level, const std::string& message) const;

  // WebViewEvents
  SchemeAnswer on_scheme_request(std::string_view uri, std::string_view path,
                                 std::string_view range) override;
  void on_page_message(std::string_view label, std::string_view page_uri, std::string_view text) override;
  bool on_navigation_request(const NavigationRequest& request) override;
  void on_load_committed(std::string_view label, std::string_view uri) override;
  bool on_load_failed(std::string_view label, std::string_view uri, LoadFailure failure,
                      std::string_view message) override;
  void on_web_process_ended(std::string_view label, WebProcessEnd end) override;

  // How often a page waiting for its sound server looks for it.
  static constexpr std::chrono::seconds kSoundServerPoll{1};

  // The page of `label` lost its sound output: its web process is ended (and the page loaded again) once the
  // sound server answers.
  void restart_when_sound_returns(std::string_view label);

  // How often each page's web process is looked at.
  static constexpr std::chrono::seconds kResponsivenessLook{3};

  // Starts looking at each window's web process every kResponsivenessLook, for as long as the backend runs
  // delayed tasks.
  void watch_responsiveness();

 private:
  void look_at_web_processes();
  // Ends the web process of `label` on the host's own decision; its end is then reported as such.
  void end_web_process(const std::string& label);
  WebView* view(std::string_view label) const;
  void restart_if_sound_answers(const std::string& label);
  // The page went elsewhere: logged, and the application's page loaded again once the current event is over
  // (a backend may still be inside the load that brought the foreign page).
  void back_to_the_application(std::string_view label, std::string_view refused_uri);

  PageHost page_;
  WebViewBackend& backend_;
  std::shared_ptr<core::Logger> logger_;
  std::map<std::string, WebView*, std::less<>> views_;
  std::map<std::string, ReloadBackoff, std::less<>> reload_backoffs_;
  std::set<std::string, std::less<>> waiting_for_sound_;
  // Windows whose web process the host is ending itself.
  std::set<std::string, std::less<>> ending_on_purpose_;
  // Shared with the pings out: an answer that comes after its window (or the engine) went is dropped.
  std::map<std::string, std::shared_ptr<ResponsivenessWatch>, std::less<>> responsiveness_;
  Bridge bridge_;
};

}  // namespace calmeria::shell
