#pragma once

// Whether the machine can spare the composer: not while it runs on its battery, and not while other programs
// keep its processors busy. "Busy" is the processors' time used by everything but this process, over the last
// minute, as a share of all the processors' time (from /proc/stat): above half the machine, the composer
// waits. The load average would count the composer itself (a thread that never sleeps adds one to it) and
// make it pause itself; subtracting this process's own time does not.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/system_status.h"

namespace calmeria::composed {

struct MachineStatus {
  bool on_battery = false;
  bool busy = false;
};

using MachineProbe = std::function<MachineStatus()>;

class BusyMeter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kDefaultThreshold = 0.5;
  static constexpr std::chrono::seconds kWindow{60};

  explicit BusyMeter(double threshold = kDefaultThreshold) : threshold_(threshold) {}

  // A reading of the system's processor times and this process's own, taken at `at`.
  void add(Clock::time_point at, platform::CpuTimes system, double own_seconds);
  // Other programs' share of the processors between the oldest reading of the last minute and the newest;
  // nothing until two readings a few seconds apart exist.
  std::optional<double> others_share() const;
  bool busy() const { return others_share().value_or(0) > threshold_; }

 private:
  struct Reading {
    Clock::time_point at;
    platform::CpuTimes system;
    double own = 0;
  };
  double threshold_;
  std::deque<Reading> readings_;
};

// The machine's status from the operating system, measured each time it is called.
MachineProbe system_machine_probe();

}  // namespace calmeria::composed
