// Start-up of the host. Minimal wiring of the window shell until the boot-crash guard, settings
// store and start-at-login policy arrive: commands, tray and window decision.

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "build_config.h"
#include "shell/host_ui.h"
#include "shell/shell.h"

namespace {

std::filesystem::path data_directory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = (xdg != nullptr && *xdg != '\0') ? std::filesystem::path(xdg)
                               : std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  return base / calmeria::build::kBundleId;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace calmeria;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  bool is_autostart = false;
  for (std::string_view arg : args) is_autostart = is_autostart || arg == "--autostart";

  shell::ShellConfig config{
      .app_id = build::kBundleId,
      .data_dir = data_directory(),
      .automation = shell::automation_requested(args),
  };
  return shell::run(config, [&](shell::Shell& app) {
    shell::register_host_commands(app, {.app_version = build::kAppVersion, .is_safe_mode = {}, .clear_boot_crashes = {}});
    shell::install_tray(app);
    shell::apply_window_decision(app, is_autostart);
  });
}
