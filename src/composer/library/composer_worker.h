#pragma once

// The background composer: one thread at the lowest priority (the idle scheduling class, nice 19) that keeps
// adding tracks to the composed catalogue, one style after the other so that each keeps growing, with fresh
// random seeds (a seed whose title some track already has, catalogue included, is skipped). Between two
// tracks it looks at the machine and at the catalogue and waits, in this order of precedence, while:
//   - composition is turned off (state "off");
//   - the disk is full: less than the free-space margin is left, or a write failed for lack of space (state
//     "paused_disk_full", with one line in the log for each time it fills up; it tries again after a while);
//   - the computer runs on its battery ("paused_battery");
//   - other programs keep the processors busy ("paused_busy", see machine_status.h);
//   - the cap is reached and every track is kept, or the cap is reached and a track was composed less than
//     `refresh_interval` ago ("waiting"): once full, the catalogue is renewed slowly instead of churning.
// It stops promptly when asked: it checks between steps, and the composer is asked to give up mid-track.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "composer/library/composed_catalogue.h"
#include "composer/library/machine_status.h"
#include "composer/library/track_composer.h"

namespace calmeria::composed {

// The worker thread's name (see /proc/<pid>/task/<tid>/comm).
inline constexpr const char* kWorkerThreadName = "composer";

class ComposerWorker {
 public:
  struct Options {
    MachineProbe machine = system_machine_probe();
    // Free bytes on the catalogue's file system; nothing when unknown (then only write failures count).
    std::function<std::optional<std::uint64_t>()> free_bytes{};
    std::uint64_t free_space_margin = 200'000'000;
    // How often a paused or waiting worker looks again.
    std::chrono::milliseconds poll_interval{std::chrono::seconds(15)};
    // After a failed write for lack of space.
    std::chrono::milliseconds disk_full_retry{std::chrono::minutes(5)};
    std::chrono::milliseconds refresh_interval{std::chrono::hours(1)};
    // A random seed in [1, kSeedLimit).
    std::function<std::int64_t()> random_seed{};
    std::function<std::int64_t()> now_ms{};  // ms since the epoch, for composed_at
    // Titles no composed track may take (the built-in catalogue's).
    std::set<std::string> reserved_titles{};
    LogLine log{};
    // Lower the thread's priority (off only where a test checks something else).
    bool idle_priority = true;
  };

  ComposerWorker(std::shared_ptr<ComposedCatalogue> catalogue, std::shared_ptr<TrackComposer> composer,
                 Options options);
  // Stops the thread (see stop()).
  ~ComposerWorker();
  ComposerWorker(const ComposerWorker&) = delete;
  ComposerWorker& operator=(const ComposerWorker&) = delete;

  void start();
  // Looks again at once (settings changed, space was freed, a track was played).
  void wake();
  // Asks the thread to end and waits at most `patience` for it; a thread still inside a composition then is
  // left to end on its own (it holds everything it uses) and the process may exit under it: every write is
  // atomic. True when the thread ended in time.
  bool stop(std::chrono::milliseconds patience = std::chrono::seconds(2));

  // The built-in catalogue's titles.
  static std::set<std::string> catalogue_titles();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace calmeria::composed
