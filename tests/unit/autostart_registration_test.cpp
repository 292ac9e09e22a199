#include "platform/autostart_registration.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace calmeria::platform {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;

TEST(QuoteExecArgument, QuotesOnlyWhenNeededAndEscapesInsideQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/calmeria", "/usr/bin/calmeria"},
      {"/opt/My Apps/calmeria", "\"/opt/My Apps/calmeria\""},
      {"/opt/a\"b/calmeria", "\"/opt/a\\\"b/calmeria\""},
      {"/opt/$HOME/x", "\"/opt/\\$HOME/x\""},
      {"/opt/a`b`", "\"/opt/a\\`b\\`\""},
      {"/opt/back\\slash", "\"/opt/back\\\\slash\""},
      {"/opt/it's", "\"/opt/it's\""},
      {"/opt/50%/x", "/opt/50%%/x"},
      {"/opt/50% off/x", "\"/opt/50%% off/x\""},
      {"/opt/a;b", "\"/opt/a;b\""},
      {"/opt/é/x", "/opt/é/x"},
      {"", "\"\""},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(quote_exec_argument(argument), quoted) << argument;
}

TEST(EscapeDesktopString, EscapesBackslashAndControlCharacters) {
  EXPECT_EQ(escape_desktop_string("a\\b\nc\td\re"), "a\\\\b\\nc\\td\\re");
  EXPECT_EQ(escape_desktop_string("Démarre"), "Démarre");
}

TEST(DesktopEntryContent, RunsTheExecutableWithAutostart) {
  const std::string entry = desktop_entry_content("/opt/My Apps/calmeria", "Calmeria");
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Calmeria\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/calmeria\" --autostart\n"), std::string::npos);
  // An uninstalled program's entry is skipped by the session rather than failing at every login.
  EXPECT_NE(entry.find("\nTryExec=/opt/My Apps/calmeria\n"), std::string::npos);
  // A backslash inside a quoted argument is doubled twice: once by the quoting, once by the string escape.
  EXPECT_NE(desktop_entry_content("/opt/a\\b", "Calmeria").find("\nExec=\"/opt/a\\\\\\\\b\" --autostart\n"),
            std::string::npos);
}

TEST(LaunchAgentPlist, RunsTheExecutableWithAutostartAtLoad) {
  const std::string plist = launch_agent_plist("fr.calmeria.player", "/Applications/Calm & Co.app/calmeria");
  EXPECT_TRUE(plist.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
  EXPECT_NE(plist.find("<key>Label</key>\n  <string>fr.calmeria.player</string>"), std::string::npos);
  EXPECT_NE(plist.find("<key>ProgramArguments</key>\n  <array>\n"
                       "    <string>/Applications/Calm &amp; Co.app/calmeria</string>\n"
                       "    <string>--autostart</string>\n  </array>"),
            std::string::npos);
  EXPECT_NE(plist.find("<key>RunAtLoad</key>\n  <true/>"), std::string::npos);
  EXPECT_TRUE(plist.ends_with("</dict>\n</plist>\n"));
}

TEST(XdgAutostartRegistration, EnableWritesTheEntryAndDisableRemovesIt) {
  ScratchDir dir;
  XdgAutostartRegistration registration(dir / "config/autostart", "fr.calmeria.player",
                                        "/opt/My Apps/calmeria", "Calmeria");
  EXPECT_EQ(registration.entry_path(), dir / "config/autostart/fr.calmeria.player.desktop");
  EXPECT_FALSE(registration.is_enabled());
  EXPECT_EQ(registration.disable(), std::nullopt);  // nothing to remove is no failure

  EXPECT_EQ(registration.enable(), std::nullopt);
  EXPECT_TRUE(registration.is_enabled());
  EXPECT_EQ(read_file(registration.entry_path()), desktop_entry_content("/opt/My Apps/calmeria", "Calmeria"));
  EXPECT_EQ(registration.enable(), std::nullopt);  // again: still one entry
  EXPECT_TRUE(registration.is_enabled());

  EXPECT_EQ(registration.disable(), std::nullopt);
  EXPECT_FALSE(registration.is_enabled());
  EXPECT_FALSE(std::filesystem::exists(registration.entry_path()));
}

TEST(XdgAutostartRegistration, HiddenEntryCountsAsOff) {
  ScratchDir dir;
  XdgAutostartRegistration registration(dir.path(), "fr.calmeria.player", "/usr/bin/calmeria", "Calmeria");
  write_file(registration.entry_path(), "[Desktop Entry]\r\nType=Application\r\nHidden=true\r\n");
  EXPECT_FALSE(registration.is_enabled());
  EXPECT_EQ(registration.enable(), std::nullopt);
  EXPECT_TRUE(registration.is_enabled());
}

TEST(XdgAutostartRegistration, FailuresAreReportedNotThrown) {
  ScratchDir dir;
  write_file(dir / "config", "a file where the configuration directory should be");
  XdgAutostartRegistration registration(dir / "config/autostart", "fr.calmeria.player", "/usr/bin/calmeria",
                                        "Calmeria");
  EXPECT_FALSE(registration.is_enabled());
  EXPECT_NE(registration.enable(), std::nullopt);
  // A directory in the entry's place cannot be removed as an entry.
  XdgAutostartRegistration blocked(dir / "x", "fr.calmeria.player", "/usr/bin/calmeria", "Calmeria");
  std::filesystem::create_directories(blocked.entry_path() / "inside");
  EXPECT_FALSE(blocked.is_enabled());
  EXPECT_NE(blocked.disable(), std::nullopt);
}

TEST(LaunchAgentRegistration, WritesAndRemovesThePlist) {
  ScratchDir dir;
  LaunchAgentRegistration registration(dir / "Library/LaunchAgents", "fr.calmeria.player", "/Applications/c");
  EXPECT_FALSE(registration.is_enabled());
  EXPECT_EQ(registration.enable(), std::nullopt);
  EXPECT_EQ(read_file(dir / "Library/LaunchAgents/fr.calmeria.player.plist"),
            launch_agent_plist("fr.calmeria.player", "/Applications/c"));
  EXPECT_TRUE(registration.is_enabled());
  EXPECT_EQ(registration.disable(), std::nullopt);
  EXPECT_FALSE(registration.is_enabled());
}

TEST(MakePlatformAutostart, UnavailableWithoutAHomeOrExecutable) {
  Environment no_home{.home = "", .user_db_home = ""};
  auto registration = make_platform_autostart(no_home, "/usr/bin/calmeria");
  EXPECT_FALSE(registration->is_enabled());
  EXPECT_NE(registration->enable(), std::nullopt);
  EXPECT_NE(make_platform_autostart(Environment{.home = "/h"}, "")->enable(), std::nullopt);
}

#ifndef __APPLE__
TEST(MakePlatformAutostart, XdgEntryUnderTheConfigHome) {
  ScratchDir dir;
  auto registration = make_platform_autostart(
      Environment{.home = "/nowhere", .xdg_config_home = dir.path().string()}, "/b/c");
  EXPECT_EQ(registration->enable(), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(dir / "autostart/fr.calmeria.player.desktop"));
}
#endif

}  // namespace
}  // namespace calmeria::platform
