#pragma once

// What the machine is doing, for work that should only run when nobody else needs it: the processors' time
// since boot, this process's own share of it, and whether the computer runs on its battery.

#include <filesystem>
#include <optional>

namespace calmeria::platform {

// Seconds of processor time since boot, all processors together.
struct CpuTimes {
  double busy = 0;   // everything but idle and waiting for input/output
  double total = 0;  // busy + idle + waiting
};

// From the first line of `/proc/stat` (or `proc_stat`); nothing when it cannot be read.
std::optional<CpuTimes> read_cpu_times(const std::filesystem::path& proc_stat = "/proc/stat");

// Processor time this process has used so far, all its threads, in seconds.
double own_process_cpu_seconds();

// True when a battery is discharging and no mains supply is online, from the `type`, `status` and `online`
// files of each supply under `power_supply_dir`. A machine without a battery, or where nothing can be read,
// is on mains.
bool on_battery(const std::filesystem::path& power_supply_dir = "/sys/class/power_supply");

}  // namespace calmeria::platform
