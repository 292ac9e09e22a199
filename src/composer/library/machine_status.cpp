/*
 * Estimates other programs' processor use from differences between running totals. Each probe call
 * adds a reading and then asks for the share, so the first call finds too little data and reports
 * the machine as not busy.
 */
#include "composer/library/machine_status.h"

#include <algorithm>
#include <memory>

namespace calmeria::composed {

void BusyMeter::add(Clock::time_point at, platform::CpuTimes system, double own_seconds) {
  readings_.push_back({at, system, own_seconds});
  // Keep one reading at least a minute old, so the share always covers the whole last minute once it can.
  while (readings_.size() > 2 && at - readings_[1].at >= kWindow) readings_.pop_front();
}

std::optional<double> BusyMeter::others_share() const {
  if (readings_.size() < 2) return std::nullopt;
  const Reading& first = readings_.front();
  const Reading& last = readings_.back();
  if (last.at - first.at < std::chrono::seconds(2)) return std::nullopt;
  const double total = last.system.total - first.system.total;
  if (total <= 0) return std::nullopt;
  // If the total grew by 240 s, busy time by 150 and our own by 60, others used 90 / 240 = 0.375,
  // below the default threshold. Clamping absorbs small disagreements between the two time
  // sources.
  const double others = (last.system.busy - first.system.busy) - (last.own - first.own);
  return std::clamp(others / total, 0.0, 1.0);
}

MachineProbe system_machine_probe() {
  auto meter = std::make_shared<BusyMeter>();
  return [meter] {
    if (auto times = platform::read_cpu_times()) {
      meter->add(BusyMeter::Clock::now(), *times, platform::own_process_cpu_seconds());
    }
    return MachineStatus{.on_battery = platform::on_battery(), .busy = meter->busy()};
  };
}

}  // namespace calmeria::composed
