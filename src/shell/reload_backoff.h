#pragma once

// When to load a page again after its web process ended. The first end is answered at once: a shop's music
// plays in that process, and a one-off crash should cost seconds of silence, not more. A process that ends
// again soon after its page was loaded would otherwise be restarted in a tight loop (a driver that aborts at
// start, a page that exhausts memory at once), each start costing a second of CPU: those reloads wait,
// twice as long each time, up to a minute. A page that stayed up long enough starts the count again.

#include <chrono>

namespace calmeria::shell {

class ReloadBackoff {
 public:
  using Clock = std::chrono::steady_clock;

  // A page that ran this long after its reload has recovered.
  static constexpr std::chrono::seconds kSettled{30};
  static constexpr std::chrono::seconds kFirstWait{1};
  static constexpr std::chrono::seconds kLongestWait{60};

  // The web process ended at `now`: how long to wait before the reload, which is then counted as done at
  // `now` plus that wait.
  std::chrono::seconds wait_after_end(Clock::time_point now);

 private:
  // Ends in a row that came before the page had settled.
  int quick_ends_ = 0;
  bool reloaded_ = false;
  Clock::time_point last_reload_{};
};

}  // namespace calmeria::shell
