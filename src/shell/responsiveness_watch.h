#pragma once

// Tells a page whose web process hangs. A process whose main thread is stuck (a media pipeline deadlocked
// when the sound server went away, say) answers nothing, ends nothing and plays nothing, and nothing else
// would ever notice: a shop would stay silent until someone restarts the application. Each look sends the
// page a ping when none is out; a ping left unanswered for kHangsAfter means the process hangs.

#include <chrono>
#include <cstdint>
#include <optional>

namespace calmeria::shell {

class ResponsivenessWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Far longer than anything the page does on its main thread, even on a loaded machine.
  static constexpr std::chrono::seconds kHangsAfter{15};

  enum class Verdict { kWait, kPing, kHangs };

  // What to do at `now`: nothing (a ping is out, or no page is watched), send the ping next_ping() names, or
  // end the process, which hangs (the watch then rests until a page commits again).
  Verdict look(Clock::time_point now);
  // The number that identifies the ping look() just asked for.
  std::uint64_t next_ping() const { return ping_; }
  // The ping `ping` came back; an answer to an older ping changes nothing.
  void answered(std::uint64_t ping);
  // A page committed in the web view: it is watched from now on.
  void start();
  // The web process ended: nothing to watch until a page commits again.
  void stop();

 private:
  bool watching_ = false;
  std::uint64_t ping_ = 0;
  std::optional<Clock::time_point> ping_sent_;
};

}  // namespace calmeria::shell
