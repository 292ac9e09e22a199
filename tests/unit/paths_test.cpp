/*
 * Checks where the application keeps its data, logs, configuration and autostart entry on Linux.
 * Each case supplies a made-up environment and the expected base directories, and one
 * parameterized test derives the full paths from them, so the real environment of the test run
 * plays no part. A last test, also built on Apple systems, reads the real process environment.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace calmeria::platform {
namespace {

#ifndef __APPLE__

struct DirCase {
  const char* name;
  // Fields a case leaves out keep their defaults, which stand for unset variables; an empty string
  // is a separate situation with its own cases.
  Environment env;
  // The expected values are base directories without the bundle id; the test adds it where the
  // function should. No value means the function must give none.
  std::optional<std::string> support;
  std::optional<std::string> logs;
  std::optional<std::string> config;
  std::optional<std::string> autostart;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DirCase& c, std::ostream* out) { *out << c.name; }

class LinuxDirectories : public ::testing::TestWithParam<DirCase> {};

TEST_P(LinuxDirectories, FollowHomeAndXdgVariables) {
  const DirCase& c = GetParam();
  const std::string id = build::kBundleId;
  // Turns the optional path into an optional string so that it compares directly with the expected
  // text and keeps "no directory" distinct from an empty path.
  auto as_string = [](const std::optional<std::filesystem::path>& p) {
    return p ? std::optional(p->string()) : std::nullopt;
  };
  EXPECT_EQ(as_string(application_support_dir(c.env)), c.support);
  // The log directory is the base plus the bundle id: with "/s" as state home it is "/s/" followed
  // by the id. The support and autostart directories are expected as they stand, without the id.
  EXPECT_EQ(as_string(log_dir(c.env)), c.logs ? std::optional(*c.logs + "/" + id) : std::nullopt);
  EXPECT_EQ(as_string(app_config_dir(c.env)), c.config ? std::optional(*c.config + "/" + id) : std::nullopt);
  EXPECT_EQ(as_string(autostart_dir(c.env)), c.autostart);
  EXPECT_EQ(as_string(app_data_dir(c.env)), c.support ? std::optional(*c.support + "/" + id) : std::nullopt);
  // Shares the support base with app_data_dir but ends in a fixed name instead of the bundle id,
  // so the two are sibling directories.
  EXPECT_EQ(as_string(boot_crash_dir(c.env)),
            c.support ? std::optional(*c.support + "/calmeria") : std::nullopt);
}

// An XDG variable counts only if it is an absolute path, so "rel/c" and "" both fall back to the
// home directory. HOME comes next, then the user database when HOME is empty or unset. Each
// directory is resolved on its own: in the last case data is found at "/d" while logs,
// configuration and autostart have nowhere to go. The lambda at the end puts the case name into
// the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinuxDirectories,
    ::testing::Values(
        DirCase{"HomeDefaults",
                {.home = "/home/ana"},
                "/home/ana/.local/share",
                "/home/ana/.local/state",
                "/home/ana/.config",
                "/home/ana/.config/autostart"},
        DirCase{"XdgVariablesWin",
                {.home = "/home/ana", .xdg_data_home = "/d", .xdg_config_home = "/c", .xdg_state_home = "/s"},
                "/d",
                "/s",
                "/c",
                "/c/autostart"},
        DirCase{"EmptyOrRelativeXdgIgnored",
                {.home = "/home/ana", .xdg_data_home = "", .xdg_config_home = "rel/c", .xdg_state_home = ""},
                "/home/ana/.local/share",
                "/home/ana/.local/state",
                "/home/ana/.config",
                "/home/ana/.config/autostart"},
        DirCase{"EmptyHomeFallsBackToUserDatabase",
                {.home = "", .user_db_home = "/var/ana"},
                "/var/ana/.local/share",
                "/var/ana/.local/state",
                "/var/ana/.config",
                "/var/ana/.config/autostart"},
        DirCase{"UnsetHomeFallsBackToUserDatabase",
                {.user_db_home = "/var/ana"},
                "/var/ana/.local/share",
                "/var/ana/.local/state",
                "/var/ana/.config",
                "/var/ana/.config/autostart"},
        DirCase{"NoHomeAtAll",
                {.home = "", .user_db_home = ""},
                std::nullopt,
                std::nullopt,
                std::nullopt,
                std::nullopt},
        DirCase{"NoHomeButAbsoluteXdgData",
                {.xdg_data_home = "/d"},
                "/d",
                std::nullopt,
                std::nullopt,
                std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

#endif

TEST(HomeDir, FromProcessFindsAHome) {
  // Whatever HOME holds, the user database gives a home directory to fall back on.
  EXPECT_TRUE(Environment::from_process().user_db_home.has_value());
}

}  // namespace
}  // namespace calmeria::platform
