/*
 * Table-driven checks of how the command line is read and of two fixed texts, the version line and
 * the launch log message. Both argument tests share one case type and run each row through a
 * single function.
 */
#include "core/launch.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/host_log_messages.h"

namespace calmeria::core {
namespace {

struct ArgsCase {
  std::vector<const char*> arguments;
  // The expected answer; the version table reuses this field for its own result.
  bool autostart;
};

TEST(IsAutostartLaunch, OnlyTheExactArgumentAnywhere) {
  // The whole argument must match, case included, at any position: "--autostart=1" and
  // "--autostarted" both begin with the flag and still count as false.
  const ArgsCase cases[] = {
      {{}, false},
      {{"--autostart"}, true},
      {{"--verbose", "x", "--autostart"}, true},
      {{"--autostart", "--other"}, true},
      {{"--autostart=1"}, false},
      {{"--autostarted"}, false},
      {{"--AUTOSTART"}, false},
      {{"--Autostart"}, false},
      {{"-autostart"}, false},
      {{"autostart"}, false},
      {{" --autostart"}, false},
      {{""}, false},
  };
  for (const auto& c : cases) {
    // An empty argument list has no first element to print, hence the "(none)" branch.
    EXPECT_EQ(is_autostart_launch(c.arguments), c.autostart)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST(IsVersionRequest, OnlyTheExactArgumentAnywhere) {
  const ArgsCase cases[] = {
      {{}, false},
      {{"--version"}, true},
      {{"--autostart", "--version"}, true},
      {{"--version=1"}, false},
      {{"-v"}, false},
      {{"version"}, false},
      {{"--VERSION"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_version_request(c.arguments), c.autostart)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST(VersionLine, ProductThenVersion) { EXPECT_EQ(version_line("Calmeria", "0.1.0"), "Calmeria 0.1.0"); }

TEST(AppLaunchMessage, WritesBothBooleans) {
  EXPECT_EQ(app_launch_message(false, false), "App launch — is_autostart: false — crash_loop: false");
  EXPECT_EQ(app_launch_message(true, false), "App launch — is_autostart: true — crash_loop: false");
  EXPECT_EQ(app_launch_message(false, true), "App launch — is_autostart: false — crash_loop: true");
}

}  // namespace
}  // namespace calmeria::core
