/*
 * Checks that the queue is open when a task is posted and again just before it runs.
 */
#include "shell/main_thread.h"

namespace calmeria::shell {

bool MainThreadQueue::post(std::function<void()> task) const {
  std::lock_guard lock(state_->mutex);
  if (!state_->open) return false;
  state_->post([state = state_, task = std::move(task)] {
    {
      std::lock_guard still_open(state->mutex);
      if (!state->open) return;
    }
    // Runs outside the lock, so the task may itself post or close.
    task();
  });
  return true;
}

void MainThreadQueue::close() const {
  std::lock_guard lock(state_->mutex);
  state_->open = false;
}

}  // namespace calmeria::shell
