#pragma once

// The host's own behaviour around the shell: the tray menu and clicks, the window decision of
// the setup step, and the host commands the page may invoke.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/host_vocabulary.h"
#include "shell/shell.h"

namespace calmeria::shell {

inline constexpr std::array<TrayMenuEntry, 4> kTrayMenu{{
    {"play_pause", "Lecture / Pause"},
    {"", ""},
    {"show", "Afficher Calmeria"},
    {"quit", "Quitter"},
}};

// A tray menu choice: `play_pause` emits "tray-play-pause", `show` shows and focuses the main
// window, `quit` exits with code 0; other ids do nothing. Failures are ignored.
void on_tray_menu(Shell& shell, std::string_view id);

// A primary click on the tray icon: hides a visible main window, else shows and focuses it.
void on_tray_primary_click(Shell& shell);

// Setup step: the tray with the menu above. Throws FatalStartupError without an icon.
void install_tray(Shell& shell);

// Setup step: a normal launch shows and focuses the main window (failure is fatal); an at-login
// launch leaves it hidden, emits "audio:autoresume-on-boot" and switches to accessory mode.
void apply_window_decision(Shell& shell, bool is_autostart);

struct HostCommands {
  std::string app_version{};
  std::function<bool()> is_safe_mode{};
  std::function<void()> clear_boot_crashes{};
};

// Registers `quit_app`, `is_safe_mode`, `get_app_version` and `clear_boot_crashes`.
void register_host_commands(Shell& shell, HostCommands commands);

}  // namespace calmeria::shell
