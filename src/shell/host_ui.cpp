/*
 * Connects the tray, the launch decision and the page's commands to the shell. install_tray and
 * apply_window_decision throw when a required step fails, while the tray's handlers quietly do
 * nothing if the main window is missing.
 */
#include "shell/host_ui.h"

namespace calmeria::shell {

void on_tray_menu(Shell& shell, std::string_view id) {
  if (id == "play_pause") {
    shell.bridge().emit(core::kTrayPlayPauseEvent);
  } else if (id == "show") {
    if (Window* main = shell.window(kMainWindowLabel)) {
      main->show();
      main->focus();
    }
  } else if (id == "quit") {
    shell.exit(0);
  }
}

void on_tray_primary_click(Shell& shell) {
  Window* main = shell.window(kMainWindowLabel);
  if (main == nullptr) return;
  if (main->is_visible()) {
    main->hide();
  } else {
    main->show();
    main->focus();
  }
}

void install_tray(Shell& shell) {
  // Both handlers hold the shell by reference, so it must outlive the tray.
  TrayConfig tray{
      .menu = kTrayMenu,
      .on_menu = [&shell](std::string_view id) { on_tray_menu(shell, id); },
      .on_primary_click = [&shell] { on_tray_primary_click(shell); },
  };
  if (!shell.create_tray(std::move(tray))) {
    throw FatalStartupError("the application has no default window icon for the tray");
  }
}

void apply_window_decision(Shell& shell, bool is_autostart) {
  Window* main = shell.window(kMainWindowLabel);
  // Checked before the launch kind, so a missing window is fatal at login too.
  if (main == nullptr) throw FatalStartupError("there is no main window");
  if (!is_autostart) {
    if (!main->show()) throw FatalStartupError("the main window could not be shown");
    if (!main->focus()) throw FatalStartupError("the main window could not take the focus");
    return;
  }
  shell.bridge().emit_when_subscribed(core::kAutoresumeOnBootEvent);
  shell.set_accessory_mode();
}

// The handlers run long after this call returns, so they own what they need from `commands`, moved
// into their captures; the shell is held by reference and must outlive them.
void register_host_commands(Shell& shell, HostCommands commands) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kQuitAppCommand, [&shell](const Json&) {
    shell.exit(0);
    return Outcome::success();
  });
  bridge.add_call(core::kIsSafeModeCommand, [is_safe_mode = std::move(commands.is_safe_mode)](const Json&) {
    // Without an is_safe_mode function the page is told false.
    return Outcome::success(is_safe_mode ? is_safe_mode() : false);
  });
  bridge.add_call(core::kGetAppVersionCommand, [version = std::move(commands.app_version)](const Json&) {
    return Outcome::success(version);
  });
  bridge.add_call(core::kRestartWhenSoundReturnsCommand, [&shell](const Json&) {
    shell.restart_page_when_sound_returns(kMainWindowLabel);
    return Outcome::success();
  });
  bridge.add_call(core::kClearBootCrashesCommand,
                  [clear = std::move(commands.clear_boot_crashes)](const Json&) {
                    if (clear) clear();
                    return Outcome::success();
                  });
}

}  // namespace calmeria::shell
