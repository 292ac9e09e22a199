/*
 * Queues event names under a mutex; taking them empties the queue in the same locked step, so no
 * event is lost or delivered twice.
 */
#include "core/host_events.h"

#include <utility>

namespace calmeria::core {

void PendingHostEvents::push(std::string_view name) {
  std::lock_guard lock(mutex_);
  events_.emplace_back(name);
}

std::vector<std::string> PendingHostEvents::take_all() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

bool PendingHostEvents::empty() const {
  std::lock_guard lock(mutex_);
  return events_.empty();
}

}  // namespace calmeria::core
