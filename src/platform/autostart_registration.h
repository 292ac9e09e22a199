#pragma once

// Start-at-login registration: the operating system's record that starts the host at login with the single
// argument `--autostart`. On Linux an XDG autostart entry, on macOS a per-user launch agent.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace calmeria::platform {

inline constexpr std::string_view kAutostartArgument = "--autostart";

// Failures of enable and disable come back as a message for whoever wants to report them; the start-at-login
// policy ignores them.
class AutostartRegistration {
 public:
  virtual ~AutostartRegistration() = default;
  // A registration that cannot be read counts as not enabled.
  virtual bool is_enabled() = 0;
  virtual std::optional<std::string> enable() = 0;
  // Removing a registration that does not exist succeeds.
  virtual std::optional<std::string> disable() = 0;
};

// One argument of a desktop entry's `Exec` key: quoted when it holds a reserved character, with `"`, `` ` ``,
// `$` and `\` escaped inside the quotes, and `%` doubled (it introduces field codes).
std::string quote_exec_argument(std::string_view argument);

// A desktop entry string value: backslash, newline, tab and carriage return written as escapes.
std::string escape_desktop_string(std::string_view value);

// The XDG autostart entry that runs `executable --autostart`.
std::string desktop_entry_content(const std::filesystem::path& executable, std::string_view app_name);

// The launch agent property list that runs `executable --autostart` at login under the label `label`.
std::string launch_agent_plist(std::string_view label, const std::filesystem::path& executable);

// Writes `<directory>/<app id>.desktop`; enabled while that file exists and is not marked `Hidden=true`.
class XdgAutostartRegistration final : public AutostartRegistration {
 public:
  XdgAutostartRegistration(const std::filesystem::path& autostart_directory, std::string_view app_id,
                           std::filesystem::path executable, std::string app_name);

  const std::filesystem::path& entry_path() const { return entry_; }
  bool is_enabled() override;
  std::optional<std::string> enable() override;
  std::optional<std::string> disable() override;

 private:
  std::filesystem::path entry_;
  std::filesystem::path executable_;
  std::string app_name_;
};

// Writes `<directory>/<label>.plist` (the directory is `~/Library/LaunchAgents`); enabled while it exists.
class LaunchAgentRegistration final : public AutostartRegistration {
 public:
  LaunchAgentRegistration(const std::filesystem::path& launch_agents_directory, std::string label,
                          std::filesystem::path executable);

  const std::filesystem::path& plist_path() const { return plist_; }
  bool is_enabled() override;
  std::optional<std::string> enable() override;
  std::optional<std::string> disable() override;

 private:
  std::filesystem::path plist_;
  std::string label_;
  std::filesystem::path executable_;
};

// Stands in when the platform's registration cannot be made: never enabled, every change fails.
class UnavailableAutostartRegistration final : public AutostartRegistration {
 public:
  bool is_enabled() override { return false; }
  std::optional<std::string> enable() override { return "start at login is unavailable"; }
  std::optional<std::string> disable() override { return "start at login is unavailable"; }
};

// The registration of the platform the host is built for (launch agent on macOS, XDG entry elsewhere), for
// `executable`. The unavailable registration when the directory or the executable's path is unknown.
std::unique_ptr<AutostartRegistration> make_platform_autostart(const Environment& env,
                                                               const std::filesystem::path& executable);

}  // namespace calmeria::platform
