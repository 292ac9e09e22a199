/*
 * One worker thread waits on a condition variable for a deadline that each trigger moves; the
 * mutex guards the deadline and the stop flag.
 */
#include "core/debouncer.h"

namespace calmeria::core {

ThreadDebouncer::ThreadDebouncer(std::chrono::milliseconds delay, std::function<void()> action)
    : delay_(delay), action_(std::move(action)), thread_([this] { run(); }) {}

ThreadDebouncer::~ThreadDebouncer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for an action already running, so the action must not destroy its own debouncer.
  thread_.join();
}

void ThreadDebouncer::trigger() {
  {
    std::lock_guard lock(mutex_);
    due_ = std::chrono::steady_clock::now() + delay_;
  }
  wake_.notify_all();
}

void ThreadDebouncer::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!due_) {
      wake_.wait(lock);
      continue;
    }
    if (const auto due = *due_; std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;  // a new trigger may have moved the deadline
    }
    // Cleared before the action runs unlocked, so a trigger during the action, even from within
    // it, schedules another run.
    due_.reset();
    lock.unlock();
    action_();
    lock.lock();
  }
}

DebouncerFactory ThreadDebouncer::factory() {
  return [](std::chrono::milliseconds delay, std::function<void()> action) -> std::unique_ptr<Debouncer> {
    return std::make_unique<ThreadDebouncer>(delay, std::move(action));
  };
}

}  // namespace calmeria::core
