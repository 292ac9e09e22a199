#include "shell/reload_backoff.h"

#include <algorithm>

namespace calmeria::shell {

std::chrono::seconds ReloadBackoff::wait_after_end(Clock::time_point now) {
  const bool settled = !reloaded_ || now - last_reload_ >= kSettled;
  quick_ends_ = settled ? 0 : quick_ends_ + 1;
  std::chrono::seconds wait{0};
  if (quick_ends_ > 0) {
    // 1 s, 2 s, 4 s… (the shift stops growing long before it could overflow)
    const int doublings = std::min(quick_ends_ - 1, 16);
    wait = std::min<std::chrono::seconds>(kFirstWait * (1 << doublings), kLongestWait);
  }
  reloaded_ = true;
  last_reload_ = now + wait;
  return wait;
}

}  // namespace calmeria::shell
