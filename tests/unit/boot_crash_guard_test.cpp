#include "core/boot_crash_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/host_log_messages.h"
#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using Launches = std::vector<std::uint64_t>;

constexpr std::uint64_t kNow = 1'765'800'000;

struct ParseCase {
  const char* text;
  Launches expected;
};

TEST(ParseBootRecord, AcceptsOnlyArraysOfUnsigned64BitIntegers) {
  const ParseCase cases[] = {
      {"[1,2,3]", {1, 2, 3}},
      {" [ 5 ,\n 4 ] ", {5, 4}},
      {"[]", {}},
      {"[18446744073709551615]", {18446744073709551615ULL}},
      {"[18446744073709551616]", {}},  // one past 64 bits
      {"[1e30]", {}},
      {"[-1]", {}},
      {"[1,-5,3]", {}},
      {"[1.5]", {}},
      {"[1,\"2\"]", {}},
      {"[[1]]", {}},
      {"[null]", {}},
      {"{\"a\":1}", {}},
      {"12", {}},
      {"plain text", {}},
      {"", {}},
      {"[1,2", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_boot_record(c.text), c.expected) << c.text;
}

TEST(FormatBootRecord, IsCompact) {
  EXPECT_EQ(format_boot_record({}), "[]");
  EXPECT_EQ(format_boot_record({7}), "[7]");
  EXPECT_EQ(format_boot_record({1765800000, 18446744073709551615ULL}), "[1765800000,18446744073709551615]");
}

TEST(EpochSeconds, ClockBeforeTheEpochReadsZero) {
  using std::chrono::system_clock;
  EXPECT_EQ(epoch_seconds(system_clock::time_point{} - std::chrono::hours(1)), 0u);
  EXPECT_EQ(epoch_seconds(system_clock::time_point{} + std::chrono::milliseconds(2999)), 2u);
}

TEST(BootCrashesPath, LivesInTheCalmeriaDirectoryOrNowhere) {
  platform::Environment env{.home = "/home/ana", .xdg_data_home = "/data"};
  EXPECT_EQ(boot_crashes_path(env), std::filesystem::path("/data/calmeria/.boot_crashes.json"));
  EXPECT_EQ(boot_crashes_path(platform::Environment{.home = "", .user_db_home = ""}), std::nullopt);
}

struct VerdictCase {
  const char* name;
  Launches ages;  // seconds before now; a value above now's entry is written as a future time below
  Launches future_offsets;
  bool crash_loop;
};

TEST(IsCrashLoop, CountsLaunchesAtMost59SecondsOld) {
  const VerdictCase cases[] = {
      {"three at 59 s", {59, 30, 0}, {}, true},
      {"one at 60 s does not count", {60, 30, 0}, {}, false},
      {"two only", {10, 0}, {}, false},
      {"old ones ignored", {299, 200, 61, 10, 0}, {}, false},
      {"four recent", {50, 40, 30, 20}, {}, true},
      {"future entries not counted", {10, 0}, {1, 1000}, false},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    Launches launches;
    for (auto age : c.ages) launches.push_back(kNow - age);
    for (auto offset : c.future_offsets) launches.push_back(kNow + offset);
    write_file(dir / "r.json", format_boot_record(launches));
    EXPECT_EQ(is_crash_loop(dir / "r.json", kNow), c.crash_loop) << c.name;
  }
}

TEST(IsCrashLoop, UnreadableOrMalformedRecordIsNoCrashLoop) {
  ScratchDir dir;
  EXPECT_FALSE(is_crash_loop(dir / "missing.json", kNow));
  EXPECT_FALSE(is_crash_loop(dir.path(), kNow));  // a directory
  write_file(dir / "r.json", "[" + std::to_string(kNow) + "," + std::to_string(kNow) + "," + "-1]");
  EXPECT_FALSE(is_crash_loop(dir / "r.json", kNow));
}

struct RetentionCase {
  const char* name;
  std::string before;  // file content, or empty for no file
  std::string after;
};

TEST(RecordLaunch, AppendsAndKeepsOnlyLaunchesYoungerThan300Seconds) {
  const auto t = [](std::int64_t offset) { return std::to_string(static_cast<std::int64_t>(kNow) + offset); };
  const RetentionCase cases[] = {
      {"first launch ever", "", "[" + t(0) + "]"},
      {"299 s kept, 300 s dropped", "[" + t(-300) + "," + t(-299) + "]", "[" + t(-299) + "," + t(0) + "]"},
      {"order kept", "[" + t(-20) + "," + t(-50) + "]", "[" + t(-20) + "," + t(-50) + "," + t(0) + "]"},
      {"future entry dropped", "[" + t(-5) + "," + t(3600) + "]", "[" + t(-5) + "," + t(0) + "]"},
      {"object rewritten", "{\"launches\":[1]}", "[" + t(0) + "]"},
      {"text rewritten", "hello", "[" + t(0) + "]"},
      {"negative rewritten", "[-3]", "[" + t(0) + "]"},
      {"empty file rewritten", " ", "[" + t(0) + "]"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const auto record = dir / "calmeria/.boot_crashes.json";
    if (!c.before.empty()) write_file(record, c.before);
    record_launch(record, kNow);
    EXPECT_EQ(read_file(record), c.after) << c.name;
  }
}

TEST(RecordLaunch, UnwritableDirectoryIsIgnored) {
  ScratchDir dir;
  write_file(dir / "calmeria", "a file where the directory should be");
  const auto record = dir / "calmeria/.boot_crashes.json";
  EXPECT_NO_THROW(record_launch(record, kNow));
  EXPECT_NO_THROW(guard_launch(record, kNow));
  EXPECT_FALSE(guard_launch(record, kNow).crash_loop);
  EXPECT_NO_THROW(clear_boot_crashes(record));
}

TEST(GuardLaunch, FourthQuickLaunchIsACrashLoopAndSafeModeSeesItOnTheThird) {
  ScratchDir dir;
  const auto record = dir / "calmeria/.boot_crashes.json";
  EXPECT_FALSE(guard_launch(record, kNow).crash_loop);
  EXPECT_FALSE(guard_launch(record, kNow + 10).crash_loop);
  EXPECT_FALSE(guard_launch(record, kNow + 20).crash_loop);  // only two earlier launches
  // During the third launch the record also holds that launch: safe mode already reads true.
  EXPECT_TRUE(is_safe_mode(record, kNow + 25));
  const BootGuardVerdict fourth = guard_launch(record, kNow + 30);
  EXPECT_TRUE(fourth.crash_loop);
  EXPECT_EQ(fourth.record, record);
  EXPECT_EQ(parse_boot_record(read_file(record)).size(), 4u);
}

TEST(GuardLaunch, ClearedRecordStartsAfresh) {
  ScratchDir dir;
  const auto record = dir / "calmeria/.boot_crashes.json";
  for (std::uint64_t i = 0; i < 3; ++i) guard_launch(record, kNow + i);
  clear_boot_crashes(record);  // a launch stayed up 30 seconds
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_FALSE(is_safe_mode(record, kNow + 4));
  EXPECT_FALSE(guard_launch(record, kNow + 5).crash_loop);
  EXPECT_EQ(read_file(record), "[" + std::to_string(kNow + 5) + "]");
}

TEST(GuardLaunch, WithoutRecordPathTheGuardIsOff) {
  const BootGuardVerdict verdict = guard_launch(std::nullopt, kNow);
  EXPECT_FALSE(verdict.crash_loop);
  EXPECT_FALSE(verdict.record.has_value());
  EXPECT_FALSE(is_safe_mode(std::nullopt, kNow));
  EXPECT_NO_THROW(clear_boot_crashes(std::nullopt));
}

TEST(ClearBootCrashes, MissingFileIsIgnored) {
  ScratchDir dir;
  EXPECT_NO_THROW(clear_boot_crashes(dir / "none.json"));
}

// Waits for a condition that a background thread brings about, without a fixed sleep.
template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (predicate()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return predicate();
}

struct ClearanceFixture {
  ScratchDir dir;
  std::filesystem::path log_file = dir / "logs/Calmeria.log";
  std::shared_ptr<Logger> logger =
      std::make_shared<Logger>(Logger::Options{.file = log_file, .to_stdout = false});
  bool logged() const { return read_file(log_file).find(kBootCrashesClearedMessage) != std::string::npos; }
};

TEST(StableUptimeClearance, DeletesTheRecordAfterTheUptimeAndLogsIt) {
  ClearanceFixture f;
  const auto record = f.dir / "calmeria/.boot_crashes.json";
  record_launch(record, kNow);
  start_stable_uptime_clearance([record] { return std::optional(record); }, f.logger,
                                std::chrono::milliseconds(300));
  EXPECT_TRUE(std::filesystem::exists(record));  // not before the uptime has passed
  EXPECT_FALSE(f.logged());
  ASSERT_TRUE(eventually([&] { return f.logged(); }));
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_NE(read_file(f.log_file).find("[app_lib][INFO] Boot crash counter cleared after 30s stable uptime"),
            std::string::npos);
}

TEST(StableUptimeClearance, LogsEvenWhenNothingWasThereToDelete) {
  ClearanceFixture f;
  const auto record = f.dir / "calmeria/.boot_crashes.json";
  start_stable_uptime_clearance([record] { return std::optional(record); }, f.logger,
                                std::chrono::milliseconds(1));
  EXPECT_TRUE(eventually([&] { return f.logged(); }));
}

TEST(StableUptimeClearance, EndsSilentlyWithoutARecordPath) {
  ClearanceFixture f;
  auto resolved = std::make_shared<std::atomic<bool>>(false);
  start_stable_uptime_clearance(
      [resolved]() -> std::optional<std::filesystem::path> {
        *resolved = true;
        return std::nullopt;
      },
      f.logger, std::chrono::milliseconds(1));
  ASSERT_TRUE(eventually([&] { return resolved->load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(f.logged());
}

}  // namespace
}  // namespace calmeria::core
