#pragma once

// Runs an action once a quiet period has passed since the last trigger: the settings store's automatic save
// runs 100 ms after the last change. The store only sees this interface, so an event loop (GLib's main loop,
// for instance) can drive the delay instead of the thread-based implementation below.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace calmeria::core {

class Debouncer {
 public:
  virtual ~Debouncer() = default;
  // (Re)starts the quiet period; the action runs once it ends without another trigger.
  virtual void trigger() = 0;
};

// Makes the debouncer that runs `action` after `delay` of quiet.
using DebouncerFactory =
    std::function<std::unique_ptr<Debouncer>(std::chrono::milliseconds delay, std::function<void()> action)>;

// A debouncer with its own thread, which sleeps until the quiet period ends. Destroying it stops the thread
// without running a pending action: the owner flushes what it needs to.
class ThreadDebouncer final : public Debouncer {
 public:
  ThreadDebouncer(std::chrono::milliseconds delay, std::function<void()> action);
  ~ThreadDebouncer() override;

  void trigger() override;

  static DebouncerFactory factory();

 private:
  void run();

  const std::chrono::milliseconds delay_;
  const std::function<void()> action_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> due_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after the members it reads
};

}  // namespace calmeria::core
