#include "core/autostart_policy.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/host_log_messages.h"
#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using nlohmann::json;

// A registration held in memory, which can be told to fail.
struct FakeRegistration final : platform::AutostartRegistration {
  bool enabled = false;
  bool fail_reads = false;
  bool fail_changes = false;
  std::vector<std::string> calls;

  bool is_enabled() override {
    calls.push_back("is_enabled");
    return !fail_reads && enabled;
  }
  std::optional<std::string> enable() override {
    calls.push_back("enable");
    if (fail_changes) return "refused";
    enabled = true;
    return std::nullopt;
  }
  std::optional<std::string> disable() override {
    calls.push_back("disable");
    if (fail_changes) return "refused";
    enabled = false;
    return std::nullopt;
  }
};

// The events the policy raised for the page, in order.
struct RaisedEvents {
  std::vector<std::string> names;
  RaiseHostEvent sink() {
    return [this](std::string_view event) { names.emplace_back(event); };
  }
};

struct PolicyCase {
  const char* name;
  std::optional<std::string> store_before;  // settings.json content; nothing: no file
  bool os_enabled;
  bool crash_loop;
  bool fail_changes;
  // expected
  bool os_enabled_after;
  json store_after;
  std::vector<std::string> events;
  std::vector<std::string> log_lines;  // "[LEVEL] message"
};

const std::string kEnabledByDefault = std::string("[INFO] ") + std::string(kAutostartEnabledByDefaultMessage);
const std::string kCrashLoop = std::string("[ERROR] ") + std::string(kCrashLoopDisablingAutostartMessage);
const std::string kRepair = std::string("[WARN] ") + std::string(kAutostartRepairMessage);
const std::string kToast = "autostart:first-enable-toast";
const std::string kCrash = "app:crash-loop-detected";

std::vector<std::string> logged_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);) {
    const auto level = line.find("[app_lib]");
    if (level != std::string::npos) lines.push_back(line.substr(level + 9));
  }
  return lines;
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

class AutostartPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(AutostartPolicy, Outcome) {
  const PolicyCase& c = GetParam();
  ScratchDir dir;
  const auto file = dir / "settings.json";
  if (c.store_before) write_file(file, *c.store_before);
  SettingsStore store(file,
                      {.auto_save_delay = std::chrono::hours(1)});  // only explicit saves reach the disk
  FakeRegistration registration;
  registration.enabled = c.os_enabled;
  registration.fail_changes = c.fail_changes;
  Logger logger(Logger::Options{.file = dir / "Calmeria.log", .to_stdout = false});
  RaisedEvents events;

  apply_autostart_policy(store, registration, c.crash_loop, logger, events.sink());

  EXPECT_EQ(registration.enabled, c.os_enabled_after);
  EXPECT_EQ(store.snapshot(), c.store_after);
  // Every host write was saved at once.
  EXPECT_EQ(json::parse(read_file(file), nullptr, false), c.store_after);
  EXPECT_EQ(events.names, c.events);
  EXPECT_EQ(logged_lines(dir / "Calmeria.log"), c.log_lines);
}

const json kDone = json::parse(R"({"first_run_done":true})");

INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartPolicy,
    ::testing::Values(PolicyCase{"FirstLaunchOsOff",
                                 std::nullopt,
                                 false,
                                 false,
                                 false,
                                 true,
                                 kDone,
                                 {kToast},
                                 {kEnabledByDefault}},
                      PolicyCase{
                          "FirstLaunchOsOn", std::nullopt, true, false, false, true, kDone, {kToast}, {}},
                      PolicyCase{"InvalidJsonIsAFirstLaunch",
                                 "{not json",
                                 false,
                                 false,
                                 false,
                                 true,
                                 kDone,
                                 {kToast},
                                 {kEnabledByDefault}},
                      PolicyCase{"FirstLaunchEnableFailsThenRepairTriesAgain",
                                 std::nullopt,
                                 false,
                                 false,
                                 true,
                                 false,
                                 kDone,
                                 {kToast},
                                 {kEnabledByDefault, kRepair}},
                      PolicyCase{"LaterPrefAbsentOsOff",
                                 R"({"first_run_done":true})",
                                 false,
                                 false,
                                 false,
                                 true,
                                 kDone,
                                 {},
                                 {kRepair}},
                      PolicyCase{"LaterPrefTrueOsOff",
                                 R"({"first_run_done":false,"autostart_enabled":true})",
                                 false,
                                 false,
                                 false,
                                 true,
                                 json::parse(R"({"first_run_done":false,"autostart_enabled":true})"),
                                 {},
                                 {kRepair}},
                      PolicyCase{"LaterPrefTextCountsAsUnset",
                                 R"({"first_run_done":1,"autostart_enabled":"false"})",
                                 false,
                                 false,
                                 false,
                                 true,
                                 json::parse(R"({"first_run_done":1,"autostart_enabled":"false"})"),
                                 {},
                                 {kRepair}},
                      PolicyCase{"LaterPrefFalseOsOffStaysOff",
                                 R"({"first_run_done":true,"autostart_enabled":false})",
                                 false,
                                 false,
                                 false,
                                 false,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {},
                                 {}},
                      PolicyCase{"LaterPrefFalseOsOnIsLeftOn",
                                 R"({"first_run_done":true,"autostart_enabled":false})",
                                 true,
                                 false,
                                 false,
                                 true,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {},
                                 {}},
                      PolicyCase{"CrashLoopDisables",
                                 R"({"first_run_done":true,"autostart_enabled":true})",
                                 true,
                                 true,
                                 false,
                                 false,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {kCrash},
                                 {kCrashLoop}},
                      PolicyCase{"CrashLoopWithOsAlreadyOff",
                                 R"({"first_run_done":true})",
                                 false,
                                 true,
                                 false,
                                 false,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {kCrash},
                                 {kCrashLoop}},
                      PolicyCase{"CrashLoopDisableFailsStillWritesFalse",
                                 R"({"first_run_done":true})",
                                 true,
                                 true,
                                 true,
                                 true,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {kCrash},
                                 {kCrashLoop}},
                      PolicyCase{"FirstLaunchInACrashLoop",
                                 std::nullopt,
                                 false,
                                 true,
                                 false,
                                 false,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {kToast, kCrash},
                                 {kCrashLoop}},
                      PolicyCase{"FirstLaunchInACrashLoopOsOn",
                                 "[]",
                                 true,
                                 true,
                                 false,
                                 false,
                                 json::parse(R"({"first_run_done":true,"autostart_enabled":false})"),
                                 {kToast, kCrash},
                                 {kCrashLoop}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AutostartPolicyOrder, FirstLaunchReadsEnablesThenRepairChecks) {
  ScratchDir dir;
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  FakeRegistration registration;
  Logger logger(Logger::Options{.to_stdout = false});
  RaisedEvents events;
  apply_autostart_policy(store, registration, false, logger, events.sink());
  EXPECT_EQ(registration.calls, (std::vector<std::string>{"is_enabled", "enable", "is_enabled"}));
}

TEST(AutostartPolicyOrder, UnreadableRegistrationCountsAsOff) {
  ScratchDir dir;
  write_file(dir / "settings.json", R"({"first_run_done":true})");
  SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  FakeRegistration registration;
  registration.enabled = true;
  registration.fail_reads = true;
  Logger logger(Logger::Options{.file = dir / "Calmeria.log", .to_stdout = false});
  RaisedEvents events;
  apply_autostart_policy(store, registration, false, logger, events.sink());
  EXPECT_EQ(registration.calls, (std::vector<std::string>{"is_enabled", "enable"}));
  EXPECT_EQ(logged_lines(dir / "Calmeria.log"), std::vector<std::string>{kRepair});
}

TEST(AutostartPolicyStore, UnsavableStoreDoesNotStopThePolicy) {
  ScratchDir dir;
  write_file(dir / "blocked", "a file where the data directory should be");
  SettingsStore store(dir / "blocked/settings.json", {.auto_save_delay = std::nullopt});
  FakeRegistration registration;
  Logger logger(Logger::Options{.to_stdout = false});
  RaisedEvents events;
  apply_autostart_policy(store, registration, true, logger, events.sink());
  EXPECT_EQ(store.snapshot(), json::parse(R"({"first_run_done":true,"autostart_enabled":false})"));
  EXPECT_EQ(events.names, (std::vector<std::string>{kToast, kCrash}));
}

}  // namespace
}  // namespace calmeria::core
