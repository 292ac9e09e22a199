// The background worker against a fake composer and an injected machine: its states, the style rotation, the
// seeds it skips, the disk-full pause and a prompt stop; and the operating-system readings behind it.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "composer/library/composer_worker.h"
#include "fakes.h"
#include "platform/system_status.h"
#include "platform/thread_priority.h"
#include "scratch_dir.h"

namespace calmeria::composed {
namespace {

namespace fs = std::filesystem;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using testing::eventually;
using testing::FakeComposer;
using testing::planned;

// A worker over a fresh folder, with the machine, free space and seeds in the test's hands.
struct Rig {
  // Members are destroyed in reverse order, so the folder, declared first, outlives the catalogue
  // and worker that use it.
  ScratchDir dir;
  std::shared_ptr<FakeComposer> composer = std::make_shared<FakeComposer>();
  std::shared_ptr<ComposedCatalogue> catalogue;
  std::unique_ptr<ComposerWorker> worker;
  // The test thread sets these while the worker thread reads them through the callbacks below,
  // hence atomics.
  std::atomic<bool> on_battery{false};
  std::atomic<bool> busy{false};
  std::atomic<std::uint64_t> free_bytes{10'000'000'000};
  // Each draw returns the current value and adds one, so seeds run 1, 2, 3 and a test can predict
  // which key comes next.
  std::atomic<std::int64_t> next_seed{1};
  std::mutex log_mutex;
  std::vector<std::string> log;

  explicit Rig(ComposerSettings settings = {}, LibraryWrites writes = {}) {
    auto library = std::make_unique<ComposedLibrary>(
        ComposedLibrary::Options{.dir = dir.path(), .plan = planned, .log = {}, .writes = std::move(writes)});
    catalogue = std::make_shared<ComposedCatalogue>(std::move(library),
                                                    ComposedCatalogue::Options{.settings = settings});
    // The callbacks capture this, so the rig must stay in place while the worker runs. Polling and
    // the disk-full retry both take 2 ms, which lets a test see many rounds of a pause within its
    // waiting time.
    worker = std::make_unique<ComposerWorker>(
        catalogue, composer,
        ComposerWorker::Options{
            .machine =
                [this] {
                  return MachineStatus{on_battery.load(), busy.load()};
                },
            .free_bytes = [this] { return std::optional<std::uint64_t>(free_bytes.load()); },
            .poll_interval = std::chrono::milliseconds(2),
            .disk_full_retry = std::chrono::milliseconds(2),
            .random_seed = [this] { return next_seed.fetch_add(1); },
            .now_ms = [] { return std::int64_t{1'700'000'000'000}; },
            .reserved_titles = {},
            .log =
                [this](Severity, const std::string& line) {
                  std::lock_guard lock(log_mutex);
                  log.push_back(line);
                },
            .idle_priority = false});
    // A raw pointer, because the worker already shares ownership of the catalogue and a shared one
    // back would form a cycle. It is set only now because the worker needs the catalogue to be
    // built first.
    catalogue->set_wake_worker([worker = worker.get()] { worker->wake(); });
  }
  // The log, its mutex and the atomics are declared after the worker and so destroyed before it.
  // Stopping here ends the thread's use of them while they still exist.
  ~Rig() { worker->stop(); }

  std::size_t stored() const { return catalogue->list()["tracks"].size(); }
  bool in_state(ComposerState state) const { return catalogue->state() == state; }
  // Counts matching lines, not occurrences. It takes the lock because the worker thread may be
  // appending, and is not const because the mutex is not mutable.
  std::size_t log_lines_with(const std::string& text) {
    std::lock_guard lock(log_mutex);
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
};

TEST(ComposerWorker, ComposesEveryStyleInTurnWithFreshSeeds) {
  Rig rig;
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 22; }));
  // Stopped before the keys are read, so nothing more is composed during the checks. There may be
  // more than 22 keys by then, so the loop checks the first 22 and the seed check covers them all.
  rig.worker->stop();
  const std::vector<TrackKey> keys = rig.composer->keys();
  for (std::size_t i = 0; i < 22; ++i) {
    EXPECT_EQ(keys[i].style, all_styles()[i % kStyleCount]) << i;
  }
  std::set<std::int64_t> seeds;
  // insert reports false for a value already in the set, so a repeated seed fails here and is
  // printed.
  for (const TrackKey& key : keys) EXPECT_TRUE(seeds.insert(key.seed).second) << key.seed;
  // The first listed track must match the first key composed, and its time is the fixed one from
  // the rig's now_ms.
  const nlohmann::json first = rig.catalogue->list()["tracks"][0];
  EXPECT_EQ(first["file"], "/composed/" + std::to_string(track_id(keys[0])) + ".mp3");
  EXPECT_EQ(first["composed_at"], 1'700'000'000'000);
  EXPECT_EQ(first["style"], "jazz_cafe");
  EXPECT_GE(rig.composer->earlier_seen, 1u) << "the gates see the earlier fingerprints";
}

// The rig always passes empty reserved titles, so this test builds its own worker on the rig's
// catalogue and composer and never starts the rig's. Declared after the rig, it is destroyed
// first, while the seed counter it captures still exists.
TEST(ComposerWorker, SkipsASeedWhoseTitleIsTaken) {
  Rig rig;
  // Seed 1 of the first style would take a catalogue title; seed 2's is free.
  ComposerWorker worker(rig.catalogue, rig.composer,
                        {.machine = [] { return MachineStatus{}; },
                         .free_bytes = [] { return std::optional<std::uint64_t>(10'000'000'000); },
                         .poll_interval = std::chrono::milliseconds(2),
                         .random_seed = [&rig] { return rig.next_seed.fetch_add(1); },
                         .reserved_titles = {planned({audiogen::Style::kJazzCafe, 1}).title},
                         .idle_priority = false});
  worker.start();
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 1; }));
  worker.stop();
  // Seed 1 was drawn but never reached the composer, so the title is checked before any composing
  // is done.
  EXPECT_EQ(rig.composer->keys().front(), (TrackKey{audiogen::Style::kJazzCafe, 2}));
}

TEST(ComposerWorker, PausesOnBatteryAndWhileBusyAndResumes) {
  Rig rig;
  // Both reasons to pause hold at once. Battery must be the one reported, and clearing it must
  // uncover the busy state rather than start a track.
  rig.on_battery = true;
  rig.busy = true;
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kPausedBattery); }));
  EXPECT_TRUE(rig.composer->keys().empty());
  rig.on_battery = false;
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kPausedBusy); }));
  EXPECT_TRUE(rig.composer->keys().empty());
  rig.busy = false;
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 1; }));
}

TEST(ComposerWorker, OffWhileDisabledAndBackWhenEnabled) {
  Rig rig({.enabled = false});
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kOff); }));
  EXPECT_EQ(rig.catalogue->list()["state"], "off");
  EXPECT_TRUE(rig.composer->keys().empty());
  rig.catalogue->set_enabled(true);
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 1; }));
  // Turned off mid-track: the composition is abandoned and the state reads "off" at once.
  rig.composer->hold = true;
  // Waiting for the composer to be held makes sure the switch-off lands during a composition and
  // not between two.
  ASSERT_TRUE(eventually([&] { return rig.composer->holding.load(); }));
  rig.catalogue->set_enabled(false);
  // Read without waiting, so set_enabled itself must change the state before it returns. Giving up
  // the track happens on the worker thread and is therefore polled for.
  EXPECT_TRUE(rig.in_state(ComposerState::kOff));
  ASSERT_TRUE(eventually([&] { return rig.composer->gave_up.load(); }));
}

TEST(ComposerWorker, LowFreeSpacePausesWithOneLogLine) {
  Rig rig;
  rig.free_bytes = 150'000'000;
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kPausedDiskFull); }));
  // Many looks at the full disk later, still one line.
  const std::size_t looks = rig.composer->keys().size();
  // No key reached the composer, so free space is looked at before a track is composed.
  EXPECT_EQ(looks, 0u);
  ASSERT_TRUE(eventually([&] { return rig.log_lines_with("disk is full") == 1; }));
  rig.free_bytes = 5'000'000'000;
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 1; }));
  // Still one after the recovery: neither the repeated looks nor the resumption added another such
  // line.
  EXPECT_EQ(rig.log_lines_with("disk is full"), 1u);
}

TEST(ComposerWorker, AWriteFailingForLackOfSpacePausesAndLosesNothing) {
  // Declared before the rig so that it outlives the worker thread, which reads it through the
  // write hook.
  std::atomic<bool> disk_full{false};
  LibraryWrites writes;
  writes.durably = [&disk_full](const fs::path& path,
                                std::string_view bytes) -> std::optional<platform::FileWriteError> {
    // The rig's free_bytes stays at 10 GB throughout, so the pause in this test can come only from
    // this ENOSPC result.
    if (disk_full) return platform::FileWriteError{"No space left on device", ENOSPC};
    return platform::write_file_durably(path, bytes);
  };
  Rig rig({}, writes);
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 3; }));
  disk_full = true;
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kPausedDiskFull); }));
  // Taken once the pause is reported, as the list that the failed writes must leave unchanged.
  const nlohmann::json before = rig.catalogue->list()["tracks"];
  // It tries again after a while and fails again: still one line, still every track.
  const std::size_t attempts = rig.composer->keys().size();
  // Three more keys show that the worker really composed and tried again during the pause, which
  // gives the single log line below its meaning.
  ASSERT_TRUE(eventually([&] { return rig.composer->keys().size() >= attempts + 3; }));
  rig.worker->stop();
  EXPECT_EQ(rig.log_lines_with("disk is full"), 1u);
  const nlohmann::json after = rig.catalogue->list()["tracks"];
  EXPECT_EQ(after, before);
  // The list alone could name tracks whose files are gone, so each file is looked for on disk too.
  for (const nlohmann::json& track : after) {
    EXPECT_TRUE(fs::exists(rig.dir / track_file_name(track["id"].get<std::int64_t>())));
  }
}

TEST(ComposerWorker, WaitsOnceTheCapIsReachedByKeptTracks) {
  Rig rig({.enabled = true, .cap_bytes = kMinimumCapBytes});
  // At 40,000,000 bytes each, no more than three tracks fit within the 120,000,000 checked at the
  // end.
  rig.composer->track_bytes = 40'000'000;
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.stored() >= 2; }));
  std::set<std::int64_t> every;
  for (const auto& track : rig.catalogue->list()["tracks"]) every.insert(track["id"].get<std::int64_t>());
  // With the listed tracks kept, the worker is expected to wait instead of replacing them to make
  // room.
  rig.catalogue->keep(every);
  ASSERT_TRUE(eventually([&] { return rig.in_state(ComposerState::kWaiting); }));
  EXPECT_LE(rig.catalogue->list()["bytes_used"].get<std::uint64_t>(), 120'000'000u);
}

TEST(ComposerWorker, StopsPromptlyInTheMiddleOfATrack) {
  Rig rig;
  // Set before the start, so the very first composition is the one held and nothing can be stored
  // earlier.
  rig.composer->hold = true;
  rig.worker->start();
  ASSERT_TRUE(eventually([&] { return rig.composer->holding.load(); }));
  EXPECT_TRUE(rig.worker->stop(std::chrono::seconds(5))) << "the thread did not end";
  EXPECT_TRUE(rig.composer->gave_up);
  EXPECT_EQ(rig.stored(), 0u);
}

TEST(ThreadPriority, TheWorkerThreadRunsIdleAtNiceNineteen) {
  // Starting values that no successful reading gives: policies are not negative and nice values
  // run from -20 to 19.
  int policy = -1;
  int nice = -100;
  std::optional<std::string> error;
  // Linux keeps policy and nice value per thread, so a throwaway thread takes the change and the
  // test runner keeps its own. The join makes the results ready to read.
  std::thread([&] {
    error = platform::make_current_thread_idle();
    policy = ::sched_getscheduler(0);
    errno = 0;
    // Given a thread id, PRIO_PROCESS reads that one thread's nice value on Linux.
    nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  }).join();
  // The message is evaluated only on failure, when error holds a value, so the dereference is
  // valid.
  EXPECT_FALSE(error) << *error;
  EXPECT_EQ(policy, SCHED_IDLE);
  EXPECT_EQ(nice, 19);
  EXPECT_NE(::sched_getscheduler(0), SCHED_IDLE) << "only the worker's own thread";
}

TEST(MachineStatus, OthersShareOfTheLastMinute) {
  using namespace std::chrono_literals;
  const auto t0 = BusyMeter::Clock::time_point{} + 1h;
  BusyMeter meter;
  // Each reading gives the time, the machine's running processor totals and this process's own
  // running total. Only differences between readings count.
  meter.add(t0, {.busy = 100, .total = 400}, 10);
  EXPECT_FALSE(meter.others_share()) << "one reading says nothing";
  // 20 s later: 40 s of 80 busy on two processors, 30 of them this process's own.
  meter.add(t0 + 20s, {.busy = 140, .total = 440}, 40);
  // Busy time rose by 40, the total by 40 and this process's own by 30, so others took (40 - 30) /
  // 40 = 0.25.
  EXPECT_DOUBLE_EQ(*meter.others_share(), 0.25);
  EXPECT_FALSE(meter.busy());
  // Others take 70 % of the next minute.
  meter.add(t0 + 80s, {.busy = 140 + 84, .total = 440 + 120}, 40);
  // The last minute alone gives 84 / 120 = 0.7 and the whole span since t0 gives (124 - 30) / 160
  // = 0.5875, so the bound holds wherever the window begins.
  EXPECT_GT(*meter.others_share(), 0.5);
  EXPECT_TRUE(meter.busy());
  // Then a quiet minute: the busy one is forgotten.
  meter.add(t0 + 140s, {.busy = 224 + 6, .total = 560 + 120}, 40);
  meter.add(t0 + 200s, {.busy = 230 + 6, .total = 680 + 120}, 40);
  // The last minute added 6 busy of 120, a share of 0.05.
  EXPECT_FALSE(meter.busy()) << *meter.others_share();
}

TEST(MachineStatus, ProcessorTimesAreReadFromProcStat) {
  ScratchDir dir;
  // The kernel counts these times in clock ticks, so the expected seconds depend on this rate: at
  // 100 ticks a second, 150 ticks are 1.5 s.
  const long hz = ::sysconf(_SC_CLK_TCK);
  write_file(dir / "stat", "cpu  100 20 30 800 50 0 0 0 0 0\ncpu0 1 2 3 4 5 6 7 8\n");
  const std::optional<platform::CpuTimes> times = platform::read_cpu_times(dir / "stat");
  ASSERT_TRUE(times);
  // Busy is 100 + 20 + 30. The 800 idle and 50 waiting for input or output count only towards the
  // total of 1000, and the cpu0 line is not added.
  EXPECT_DOUBLE_EQ(times->busy, 150.0 / static_cast<double>(hz));
  EXPECT_DOUBLE_EQ(times->total, 1000.0 / static_cast<double>(hz));
  write_file(dir / "bad", "intr 1 2 3\n");
  EXPECT_FALSE(platform::read_cpu_times(dir / "bad"));
  EXPECT_TRUE(platform::read_cpu_times()) << "this machine's own";
}

TEST(MachineStatus, OnBatteryOnlyWhenDischargingWithoutMains) {
  struct Supply {
    const char* name;
    const char* type;
    const char* status;  // or online, for a mains supply
  };
  struct Case {
    std::vector<Supply> supplies;
    bool on_battery;
  };
  // One discharging battery is enough, even after a full one, unless a mains supply is online. No
  // supplies at all means not on battery, and the USB supply's 0 changes nothing.
  const Case cases[] = {
      {{}, false},
      {{{"BAT0", "Battery", "Discharging"}}, true},
      {{{"BAT0", "Battery", "Charging"}}, false},
      {{{"BAT0", "Battery", "Discharging"}, {"AC", "Mains", "1"}}, false},
      {{{"BAT0", "Battery", "Discharging"}, {"AC", "Mains", "0"}}, true},
      {{{"BAT0", "Battery", "Full"}, {"BAT1", "Battery", "Discharging"}, {"ucsi", "USB", "0"}}, true},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so supplies from an earlier one cannot affect the answer.
    ScratchDir dir;
    for (const Supply& supply : c.supplies) {
      write_file(dir / supply.name / "type", std::string(supply.type) + "\n");
      // As under /sys/class/power_supply, a battery tells its state in "status" and other supplies
      // in "online".
      const bool battery = std::string(supply.type) == "Battery";
      write_file(dir / supply.name / (battery ? "status" : "online"), std::string(supply.status) + "\n");
    }
    EXPECT_EQ(platform::on_battery(dir.path()), c.on_battery) << c.supplies.size();
  }
}

}  // namespace
}  // namespace calmeria::composed
