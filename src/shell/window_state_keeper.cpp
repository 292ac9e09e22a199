/*
 * Holds the last known state of each window in memory, fed by change handlers, and writes the
 * whole map to one file. Changes arrive through remember(), which triggers the delayed save;
 * save_now() writes at once. mutex_ guards the map between them.
 */
#include "shell/window_state_keeper.h"

namespace calmeria::shell {

WindowStateKeeper::WindowStateKeeper(std::filesystem::path file,
                                     const core::DebouncerFactory& debouncer_factory,
                                     std::chrono::milliseconds quiet_period)
    : file_(std::move(file)), latest_(core::load_window_states(file_)) {
  if (debouncer_factory) save_soon_ = debouncer_factory(quiet_period, [this] { save_now(); });
}

WindowStateKeeper::~WindowStateKeeper() { save_soon_.reset(); }

void WindowStateKeeper::attach(Shell& shell, std::initializer_list<std::string_view> labels,
                               bool with_visibility) {
  for (std::string_view label : labels) labels_.emplace_back(label);
  // Restoring before the handlers are attached keeps this first pass from being taken for a change
  // and triggering a save.
  restore(shell, with_visibility);
  for (const std::string& label : labels_) {
    Window* window = shell.window(label);
    if (window == nullptr) continue;
    window->on_state_changed([this, window, label] { remember(label, window->state()); });
  }
}

void WindowStateKeeper::restore(Shell& shell, bool with_visibility) {
  const core::WindowStates saved = core::load_window_states(file_);
  for (const std::string& label : labels_) {
    Window* window = shell.window(label);
    if (window == nullptr) continue;
    if (auto found = saved.find(label); found != saved.end())
      window->restore_state(found->second, with_visibility);
    // Locked only after restore_state, whose change handler may call remember(), which takes the
    // same non-recursive mutex.
    std::lock_guard lock(mutex_);
    latest_[label] = window->state();
  }
}

void WindowStateKeeper::remember(const std::string& label, const core::WindowState& state) {
  {
    std::lock_guard lock(mutex_);
    if (latest_[label] == state) return;
    latest_[label] = state;
    dirty_ = true;
  }
  // Outside the lock, since the debouncer's callback is save_now(), which locks mutex_ itself.
  if (save_soon_) save_soon_->trigger();
}

std::optional<std::string> WindowStateKeeper::save_now() {
  std::lock_guard lock(mutex_);
  dirty_ = false;
  return core::save_window_states(file_, latest_);
}

}  // namespace calmeria::shell
