/*
 * Reads three load figures from the kernel: processor time since boot, this process's own
 * processor time, and the state of the power supplies. The functions share no state and keep
 * nothing between calls, so a load over a period comes from subtracting two readings.
 */
#include "platform/system_status.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace calmeria::platform {
namespace fs = std::filesystem;

std::optional<CpuTimes> read_cpu_times(const fs::path& proc_stat) {
  std::ifstream in(proc_stat);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  std::istringstream fields(line);
  std::string label;
  fields >> label;
  if (label != "cpu") return std::nullopt;
  // user nice system idle iowait irq softirq steal (guest time is already inside user and nice).
  double ticks[8] = {};
  int read = 0;
  while (read < 8 && fields >> ticks[read]) ++read;
  // The first four fields must be there; later ones that are missing stay 0.
  if (read < 4) return std::nullopt;
  const long per_second = ::sysconf(_SC_CLK_TCK);
  const double hz = per_second > 0 ? static_cast<double>(per_second) : 100.0;
  double total = 0;
  for (double value : ticks) total += value;
  // With 100 ticks a second, "cpu 100 0 50 800 50" gives 850 waiting of 1000, so busy is 1.5 and
  // total 10.
  const double waiting = ticks[3] + ticks[4];
  return CpuTimes{.busy = (total - waiting) / hz, .total = total / hz};
}

double own_process_cpu_seconds() {
  timespec now{};
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

namespace {

std::string first_word(const fs::path& file) {
  std::ifstream in(file);
  std::string word;
  in >> word;
  return word;
}

}  // namespace

bool on_battery(const fs::path& power_supply_dir) {
  bool discharging = false;
  bool mains_online = false;
  std::error_code error;
  for (fs::directory_iterator it(power_supply_dir, error), end; !error && it != end; it.increment(error)) {
    const std::string type = first_word(it->path() / "type");
    if (type == "Battery") {
      if (first_word(it->path() / "status") == "Discharging") discharging = true;
    } else if (first_word(it->path() / "online") == "1") {
      mains_online = true;
    }
  }
  return discharging && !mains_online;
}

}  // namespace calmeria::platform
