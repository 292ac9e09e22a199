#pragma once

// Keeps `.window-state.json` in step with the application's windows: restores each window's saved state
// when the setup step starts, follows every change, saves a moment after the last one and at exit.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/debouncer.h"
#include "core/window_state.h"
#include "shell/shell.h"

namespace calmeria::shell {

class WindowStateKeeper {
 public:
  WindowStateKeeper(std::filesystem::path file, const core::DebouncerFactory& debouncer_factory,
                    std::chrono::milliseconds quiet_period = std::chrono::milliseconds(500));
  ~WindowStateKeeper();

  const std::filesystem::path& file() const { return file_; }

  // Applies the saved state to every window of `labels` that has one (a missing or unreadable file leaves
  // the configuration in force); the visibility only when `with_visibility`. Then follows their changes.
  void attach(Shell& shell, std::initializer_list<std::string_view> labels, bool with_visibility);
  // Restores the saved state again (the page's `window_state.restore`).
  void restore(Shell& shell, bool with_visibility);
  // Writes the latest known state of every window now. Returns an error message, or nothing.
  std::optional<std::string> save_now();

 private:
  void remember(const std::string& label, const core::WindowState& state);

  const std::filesystem::path file_;
  std::mutex mutex_;
  core::WindowStates latest_;
  bool dirty_ = false;
  std::vector<std::string> labels_;
  std::unique_ptr<core::Debouncer> save_soon_;
};

}  // namespace calmeria::shell
