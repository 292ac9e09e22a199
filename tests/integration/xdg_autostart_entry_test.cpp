// The autostart entry written by the host, read and launched by GLib's desktop-entry implementation, the one
// desktop sessions use: the executable must start with exactly the argument `--autostart`, whatever
// characters its path holds.

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/autostart_registration.h"

namespace calmeria::platform {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "calmeria-xdg-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A stand-in executable that writes the arguments it received, one a line, beside itself.
fs::path make_recording_executable(const fs::path& directory) {
  fs::create_directories(directory);
  const fs::path script = directory / "calmeria";
  std::ofstream(script) << "#!/bin/sh\n"
                           "out=\"$(dirname \"$0\")/arguments.txt\"\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                           "mv \"$out.tmp\" \"$out\"\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

std::string wait_for_file(const fs::path& file) {
  for (int i = 0; i < 400 && !fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class XdgEntryLaunch : public ::testing::TestWithParam<const char*> {};

TEST_P(XdgEntryLaunch, StartsTheExecutableWithAutostart) {
  TempDir home;
  const fs::path executable = make_recording_executable(home.path() / "apps" / GetParam());
  XdgAutostartRegistration registration(home.path() / "config/autostart", "fr.calmeria.player", executable,
                                        "Calmeria");
  ASSERT_EQ(registration.enable(), std::nullopt);

  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(registration.entry_path().c_str());
  ASSERT_NE(info, nullptr) << "GLib rejected the entry";
  EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "Calmeria");

  GError* error = nullptr;
  const gboolean launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
  ASSERT_TRUE(launched) << (error ? error->message : "");
  EXPECT_EQ(wait_for_file(executable.parent_path() / "arguments.txt"), "--autostart\n");
  g_object_unref(info);
}

// A `%` in the path is written `%%` as the desktop-entry format wants, but GLib looks the program up before
// it expands `%%`, so it rejects such an entry: that case is left to the unit test of the quoting.
INSTANTIATE_TEST_SUITE_P(Paths, XdgEntryLaunch,
                         ::testing::Values("plain", "with spaces", "quote\"and$dollar", "back\\slash", "it's",
                                           "tick`s;and&more", "accent é"));

}  // namespace
}  // namespace calmeria::platform
