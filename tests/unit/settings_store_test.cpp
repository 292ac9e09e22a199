/*
 * Exercises the settings store against real files: what it accepts when opening, its operations in
 * memory, and when and how it writes. Changes live in memory until a save, which comes from an
 * explicit call, from the debouncer once changes stop, or from closing the store. Tests of
 * automatic saving use either a debouncer fired by hand or the real threaded one with short or
 * very long delays. The last test kills saving processes and checks that the file is still whole.
 */
#include "core/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using nlohmann::json;

// A debouncer the test fires by hand, standing for an event loop that drives the automatic save.
struct ManualDebouncer final : Debouncer {
  // The save the store handed over; it runs only when a test calls it.
  std::function<void()> action;
  int triggers = 0;
  void trigger() override { ++triggers; }
};

// Supplies store options whose factory builds a ManualDebouncer and keeps a pointer to it. The
// store owns the debouncer, so the pointer is valid only while the store lives, and the factory
// captures this object, which must therefore be declared before the store.
struct ManualClock {
  ManualDebouncer* debouncer = nullptr;
  SettingsStore::Options options() {
    return {.debouncer_factory = [this](std::chrono::milliseconds, std::function<void()> action) {
      auto made = std::make_unique<ManualDebouncer>();
      made->action = std::move(action);
      debouncer = made.get();
      return std::unique_ptr<Debouncer>(std::move(made));
    }};
  }
};

json file_json(const std::filesystem::path& file) { return json::parse(read_file(file)); }

TEST(SettingsStoreLoad, UnusableFilesOpenEmpty) {
  // nullopt means no file is written at all. The binary case passes its length because it contains
  // a NUL byte that would otherwise end the string early.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"not JSON", "{first_run_done: true"},
      {"array", "[1,2]"},
      {"string", "\"settings\""},
      {"number", "12"},
      {"null", "null"},
      {"binary", std::string("\xff\xfe\x00\x01", 4)},
  };
  for (const auto& [name, content] : cases) {
    ScratchDir dir;
    if (content) write_file(dir / "settings.json", *content);
    SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
    EXPECT_EQ(store.size(), 0u) << name;
    EXPECT_FALSE(store.has("first_run_done")) << name;
  }
}

TEST(SettingsStoreLoad, ADirectoryInPlaceOfTheFileOpensEmptyAndSavesFail) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "settings.json");
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  store.set("first_run_done", true);
  // The failure comes back as a return value, not as an exception.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(store.get("first_run_done"), json(true));  // kept in memory
}

TEST(SettingsStore, ObjectOperations) {
  ScratchDir dir;
  write_file(dir / "settings.json", R"({"first_run_done":false,"autostart_enabled":"yes","n":{"a":[1,2]}})");
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  EXPECT_EQ(store.get("autostart_enabled"), json("yes"));
  EXPECT_EQ(store.get("n"), json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(store.get("absent"), std::nullopt);
  EXPECT_TRUE(store.has("first_run_done"));  // present whatever its value

  store.set("autostart_enabled", true);
  EXPECT_EQ(store.get("autostart_enabled"), json(true));
  EXPECT_TRUE(store.erase("n"));
  EXPECT_FALSE(store.erase("n"));
  // Keys come out sorted, not in file order: the file lists first_run_done first.
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"autostart_enabled", "first_run_done"}));
  EXPECT_EQ(store.entries().size(), 2u);
  EXPECT_EQ(store.snapshot(), json::parse(R"({"first_run_done":false,"autostart_enabled":true})"));

  ASSERT_TRUE(store.save());
  EXPECT_EQ(file_json(dir / "settings.json"), store.snapshot());

  // Clearing touches memory only, which is why the reload below finds the saved values again.
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  store.reload();  // back to the file
  EXPECT_EQ(store.get("autostart_enabled"), json(true));
}

TEST(SettingsStore, SaveCreatesTheDataDirectory) {
  ScratchDir dir;
  // Neither of the two parent directories exists yet.
  const auto file = dir / "share/fr.calmeria.player/settings.json";
  SettingsStore store(file, {.auto_save_delay = std::nullopt});
  store.set("first_run_done", true);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(file_json(file), json::parse(R"({"first_run_done":true})"));
}

TEST(SettingsStore, InvalidUtf8IsSavedWithReplacementCharacters) {
  ScratchDir dir;
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  // A lone 0xE9 byte is Latin-1, not UTF-8. The JSON library's default serialisation throws on it,
  // so the save has to ask for replacement instead.
  store.set("name", std::string("caf\xe9"));
  ASSERT_TRUE(store.save());
  EXPECT_TRUE(file_json(dir / "settings.json").contains("name"));
}

TEST(SettingsStore, TheFileIsWrittenCompactSoItsSizeFollowsTheValues) {
  ScratchDir dir;
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  // Indented, a value nested 64 deep costs about 64² spaces; compact, the file is the values themselves.
  json nested = json::array();
  // One empty array wrapped 63 times gives a depth of 64.
  for (int i = 1; i < 64; ++i) nested = json::array({nested});
  store.set("nested", nested);
  store.set("first_run_done", true);
  ASSERT_TRUE(store.save());
  const std::string text = read_file(dir / "settings.json");
  EXPECT_EQ(text, json({{"first_run_done", true}, {"nested", nested}}).dump() + "\n");
  // The exact size is 162 bytes: 128 brackets, 32 for the opening brace, the keys and true, then
  // the closing brace and the newline.
  EXPECT_LT(text.size(), 200u);
}

TEST(SettingsStoreAutoSave, EveryChangeRestartsTheQuietPeriodAndTheDriverSaves) {
  ScratchDir dir;
  ManualClock clock;
  SettingsStore store(dir / "settings.json", clock.options());
  // The factory must have run inside the constructor, or the pointer used below would be null.
  ASSERT_NE(clock.debouncer, nullptr);
  store.set("a", 1);
  store.set("b", 2);
  store.erase("missing");  // no change, no trigger
  EXPECT_EQ(clock.debouncer->triggers, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
  // Plays the part of the event loop when the quiet period ends.
  clock.debouncer->action();
  EXPECT_EQ(file_json(dir / "settings.json"), json::parse(R"({"a":1,"b":2})"));
}

TEST(SettingsStoreAutoSave, ThreadDebouncerSavesAfterTheLastChange) {
  ScratchDir dir;
  const auto file = dir / "settings.json";
  SettingsStore store(file, {.auto_save_delay = std::chrono::milliseconds(100)});
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) store.set("count", i);
  // Looked up before the clock is read: if less than 100 ms have passed at the check below, the
  // lookup was certainly within the delay. On a slow machine the check is skipped.
  const bool written_at_once = std::filesystem::exists(file);
  if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100)) {
    EXPECT_FALSE(written_at_once);
  }
  const auto deadline = start + std::chrono::seconds(10);
  // Polls with a generous limit, so a loaded machine makes the test slower and not wrong.
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Only the last of the five values, 4, reaches the file.
  EXPECT_EQ(file_json(file), json::parse(R"({"count":4})"));
}

TEST(ThreadDebouncer, RunsOnceWhenTriggersComeFasterThanTheDelay) {
  // Atomic because the action runs on another thread than the loop that reads it.
  std::atomic<int> runs = 0;
  std::chrono::steady_clock::time_point last_trigger;
  std::chrono::steady_clock::duration longest_gap{};
  std::atomic<std::chrono::steady_clock::rep> ran_at = 0;
  {
    ThreadDebouncer debouncer(std::chrono::milliseconds(150), [&] {
      ++runs;
      ran_at = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    for (int i = 0; i < 10; ++i) {
      // Taken before the trigger, so the recorded time is never later than the real one and the
      // minimum delay checked at the end stays valid.
      const auto now = std::chrono::steady_clock::now();
      debouncer.trigger();
      // The first pass has no earlier trigger to measure from.
      if (i > 0) longest_gap = std::max(longest_gap, now - last_trigger);
      last_trigger = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (runs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Twice the delay, so an unwanted second run would have time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // A machine too busy to trigger within the delay legitimately runs the action more than once.
  if (longest_gap < std::chrono::milliseconds(150)) {
    EXPECT_EQ(runs, 1);
  }
  // The time was stored as a bare tick count to fit in an atomic; this turns it back into a time
  // point.
  const auto ran = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ran_at.load()));
  EXPECT_GE(ran - last_trigger, std::chrono::milliseconds(150));
}

TEST(ThreadDebouncer, DestroyedBeforeTheDelayRunsNothing) {
  std::atomic<int> runs = 0;
  {
    // With an hour to go the action cannot be due, so the destructor has to drop it and return
    // without waiting.
    ThreadDebouncer debouncer(std::chrono::hours(1), [&] { ++runs; });
    debouncer.trigger();
  }
  EXPECT_EQ(runs, 0);
}

TEST(SettingsStore, PendingChangesAreSavedWhenTheStoreCloses) {
  ScratchDir dir;
  {
    // The delay is far longer than the test, so the write can only come from closing the store.
    SettingsStore store(dir / "settings.json", {.auto_save_delay = std::chrono::hours(1)});
    store.set("autostart_enabled", false);
  }
  EXPECT_EQ(file_json(dir / "settings.json"), json::parse(R"({"autostart_enabled":false})"));
}

TEST(SettingsStore, ConcurrentWritersAndSavesLoseNothing) {
  ScratchDir dir;
  const auto file = dir / "settings.json";
  {
    SettingsStore store(file, {.auto_save_delay = std::chrono::milliseconds(1)});
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([&store, t] {
        for (int i = 0; i < 200; ++i) {
          // The key holds the thread and the step, so no two writes collide and the final count is
          // 4 × 200 = 800.
          store.set("w" + std::to_string(t) + "_" + std::to_string(i), i);
          // Steps 0, 50, 100 and 150 save by hand, competing with the automatic saves 1 ms after a
          // change.
          if (i % 50 == 0) store.save();
          (void)store.keys();
        }
      });
    }
    // The writers hold a reference to the store, so they must end before it closes; closing then
    // writes what is still pending.
    for (auto& writer : writers) writer.join();
  }
  EXPECT_EQ(file_json(file).size(), 800u);
}

// A process killed at any moment while it saves must leave a file that is one of the versions it saved,
// never a torn one.
TEST(SettingsStoreSave, KilledWhileSavingLeavesAValidFile) {
  ScratchDir dir;
  const auto file = dir / "settings.json";
  {
    SettingsStore initial(file, {.auto_save_delay = std::nullopt});
    // Version 0 with a payload of '0' already follows the rule checked below, so a child killed
    // before its first save passes too.
    initial.set("version", 0);
    initial.set("payload", std::string(200'000, '0'));
    ASSERT_TRUE(initial.save());
  }
  // A fixed seed repeats the same sequence of delays in each run.
  std::mt19937 random(42);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(file, {.auto_save_delay = std::nullopt});
      // The child never leaves this loop and so never returns into the test framework; only the
      // signal ends it.
      for (int version = 1;; ++version) {
        store.set("version", version);
        // The payload digit follows the version, so version 13 goes with 200,000 times '3'. A mix
        // of two versions would break the match.
        store.set("payload", std::string(200'000, static_cast<char>('0' + version % 10)));
        store.save();
      }
    }
    // Between 2 and just under 32 ms, to hit different moments of the start and of the saves.
    std::this_thread::sleep_for(std::chrono::microseconds(2'000 + random() % 30'000));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing writes while the file is read.
    waitpid(child, &status, 0);

    // Without exceptions a torn file parses to a discarded value, which fails the object check
    // with the round number.
    const json saved = json::parse(read_file(file), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(saved.is_object()) << "round " << round;
    const int version = saved.at("version").get<int>();
    EXPECT_EQ(saved.at("payload"), std::string(200'000, static_cast<char>('0' + version % 10))) << round;
  }
  // What the killed saves left behind is cleared when the store next opens.
  SettingsStore reopened(file, {.auto_save_delay = std::nullopt});
  // Only settings.json itself may remain in the directory.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
      1);
}

}  // namespace
}  // namespace calmeria::core
