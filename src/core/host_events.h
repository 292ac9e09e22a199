#pragma once

// Host events for the page (an area, a colon, a hyphenated name), and the queue that keeps the events raised
// during start-up until the page can receive them.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace calmeria::core {

inline constexpr std::string_view kAutostartFirstEnableToastEvent = "autostart:first-enable-toast";
inline constexpr std::string_view kCrashLoopDetectedEvent = "app:crash-loop-detected";

// Events raised before the page listens (the start-at-login policy runs before the page has loaded). Whoever
// delivers events to the page takes them all once it can, in the order they were raised. Thread-safe.
class PendingHostEvents {
 public:
  void push(std::string_view name);
  // Every pending event, oldest first; the queue is empty afterwards.
  std::vector<std::string> take_all();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace calmeria::core
