#pragma once

// The window shell, whatever the window system. Two interfaces:
// - Shell: what the host code sees (windows, the page bridge, the tray, the activation mode, the event loop);
// - WebViewBackend: what the page engine (shell/page_engine.h) needs to show the page (create a window with
// its
//   web view, open an address outside, run a task later), with the web view's own operations and events in
//   shell/web_view.h.
// The GTK backend (shell/gtk/) implements both today; another platform implements the same few operations and
// translates its web view's signals into WebViewEvents, leaving every decision about the page to the engine.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/link_opener.h"
#include "core/log.h"
#include "core/window_state.h"
#include "shell/bridge.h"
#include "shell/main_thread.h"
#include "shell/web_view.h"

namespace calmeria::shell {

struct WindowConfig {
  std::string label{kMainWindowLabel};
  std::string title = "Calmeria";
  int width = 1280;  // inner size, logical pixels
  int height = 800;
  int min_width = 960;
  int min_height = 640;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual bool is_visible() const = 0;
  // Each returns false when the window system refused.
  virtual bool show() = 0;
  virtual bool hide() = 0;
  virtual bool focus() = 0;

  // Window state (size, position, maximised, visible, decorations, full screen). The size and position
  // are those of the normal (not maximised, not full-screen) window.
  virtual core::WindowState state() const = 0;
  // Applies a saved state over the configuration; the visibility only when `with_visibility`.
  virtual void restore_state(const core::WindowState& state, bool with_visibility) = 0;
  // Called on the main thread after any of the six aspects changed.
  virtual void on_state_changed(std::function<void()> handler) = 0;
};

// One entry of the tray menu; an empty id is a separator.
struct TrayMenuEntry {
  std::string_view id;
  std::string_view label;
};

struct TrayConfig {
  std::span<const TrayMenuEntry> menu;
  std::function<void(std::string_view id)> on_menu;  // an entry was chosen
  std::function<void()> on_primary_click;            // primary button released on the icon
};

class Shell {
 public:
  virtual ~Shell() = default;
  virtual Window* window(std::string_view label) = 0;
  virtual Bridge& bridge() = 0;
  // Shows the tray icon (the application's icon) with its menu; false when there is no icon.
  virtual bool create_tray(TrayConfig tray) = 0;
  // No taskbar or pager entry for the rest of the process (an at-login start).
  virtual void set_accessory_mode() = 0;
  // Leaves the event loop; `run` then returns `code`.
  virtual void exit(int code) = 0;
  // The page of window `label` lost its sound output with the sound server: it gets a new web process (and
  // is loaded again) once a sound server answers.
  virtual void restart_page_when_sound_returns(std::string_view label) = 0;

  // Runs `task` on the main thread, soon; callable from any thread that knows the shell is alive.
  virtual void dispatch(std::function<void()> task) = 0;
  // The same, for threads that may outlive the shell: keep the queue, not the shell.
  virtual std::shared_ptr<MainThreadQueue> main_thread() = 0;
  // Calls `on_readable` on the main thread whenever `fd` has data, for the life of the loop.
  virtual void watch_readable(int fd, std::function<void()> on_readable) = 0;
  // Opens an address with the system's default handler; false when that failed.
  virtual bool open_external(const std::string& url) = 0;
};

// What the page engine asks of the window system.
class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  // Creates the window of `config`, hidden, holding a new web view with nothing loaded yet; the backend
  // reports the view's events, labelled `config.label`, to the engine. The view lives as long as the backend.
  virtual WebView& create_web_view(const WindowConfig& config) = 0;
  // Opens an address with the system's default handler; false when that failed.
  virtual bool open_external(const std::string& url) = 0;
  // Runs `task` on the main thread after the current event (never inside the caller), unless the backend is
  // going away by then.
  virtual void dispatch(std::function<void()> task) = 0;
  // The same, once `delay` has passed.
  virtual void dispatch_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  // The monotonic time the engine's waits are measured in.
  virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
  // Whether the sound server the page's audio goes to answers (platform::sound_server_answers).
  virtual bool sound_server_answers() const = 0;
};

struct ShellConfig {
  std::string app_id{};                  // reverse-domain identifier
  std::filesystem::path data_dir{};      // the application's data directory; web data lives below it
  std::filesystem::path composed_dir{};  // the composed tracks served as `/composed/<id>.mp3`; empty: none
  std::vector<WindowConfig> windows{WindowConfig{}};
  // Further scripts run at document start in the application's page, after the bridge (for
  // example the operating-system facts the page reads without a call).
  std::vector<std::string> page_scripts{};
  bool automation = false;  // honoured only by a build with automation compiled in
  // Off on a machine without a GPU: software compositing repaints the whole window at every change.
  bool accelerated_compositing = true;
  // Link clicks the host takes over open only inside this scope (see core::decide_link_click).
  core::LinkScope link_scope{};
  // Where the shell reports what goes wrong in the web view (a crashed web process, a failed load, a
  // refused navigation); standard error when there is none.
  std::shared_ptr<core::Logger> logger{};
};

// Thrown by the setup step for the start-up errors that end the process.
class FatalStartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using SetupStep = std::function<void(Shell& shell)>;

// Creates the windows of `config`, hidden, with the page loading; runs `setup` once on the main
// thread; then runs the event loop until `Shell::exit`. Returns the process's exit code; a fatal
// start-up error is printed on standard error and returns 1.
int run(const ShellConfig& config, const SetupStep& setup);

// From this call on, SIGINT and SIGTERM end the application normally with exit code 0, like the tray's
// "Quitter": a signal that arrives before the event loop runs ends `run` as soon as the loop starts. Call it
// first in `main`, so that no moment of start-up is left to the signals' default action.
void install_quit_signal_handlers();

// True when the command line asks for WebDriver automation and this build allows it.
bool automation_requested(std::span<const std::string_view> args);

}  // namespace calmeria::shell
