#pragma once

// Where the host keeps its files. Every directory is computed from an Environment value so that tests can
// point the host at a temporary home instead of the real one.

#include <filesystem>
#include <optional>
#include <string>

namespace calmeria::platform {

// The parts of the process environment that decide the host's directories.
struct Environment {
  std::optional<std::string> home{};             // HOME
  std::optional<std::string> xdg_data_home{};    // XDG_DATA_HOME (Linux)
  std::optional<std::string> xdg_config_home{};  // XDG_CONFIG_HOME (Linux)
  std::optional<std::string> xdg_state_home{};   // XDG_STATE_HOME (Linux)
  std::optional<std::string> user_db_home{};     // home directory of the current user's passwd entry

  // Reads the variables above and the user database of the running process.
  static Environment from_process();
};

// HOME when set and non-empty, otherwise the user database's home directory; nothing when neither is known.
std::optional<std::filesystem::path> home_dir(const Environment& env);

// The user's application-support directory: `~/Library/Application Support` on macOS; on Linux
// `$XDG_DATA_HOME`, or `~/.local/share` when that variable is unset, empty or relative.
std::optional<std::filesystem::path> application_support_dir(const Environment& env);

// The application's own data directory (settings store, web view data): the application-support directory's
// subdirectory named after the bundle identifier.
std::optional<std::filesystem::path> app_data_dir(const Environment& env);

// The boot-crash record's directory: `calmeria` inside the application-support directory.
std::optional<std::filesystem::path> boot_crash_dir(const Environment& env);

// The log directory: `~/Library/Logs/<bundle id>` on macOS; on Linux `$XDG_STATE_HOME/<bundle id>`, with
// `~/.local/state` when that variable is unset, empty or relative.
std::optional<std::filesystem::path> log_dir(const Environment& env);

// The application's configuration directory (window state): `~/Library/Application Support/<bundle id>` on
// macOS; on Linux `$XDG_CONFIG_HOME/<bundle id>`, with `~/.config` when that variable is unset, empty or
// relative.
std::optional<std::filesystem::path> app_config_dir(const Environment& env);

// Where start-at-login registrations live: `~/Library/LaunchAgents` on macOS; `$XDG_CONFIG_HOME/autostart`
// (default `~/.config/autostart`) on Linux.
std::optional<std::filesystem::path> autostart_dir(const Environment& env);

}  // namespace calmeria::platform
