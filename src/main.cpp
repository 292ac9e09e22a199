// Start-up of the host process, in order: boot-crash guard, host services, the main window (hidden), the setup
// step, then the event loop until the application is asked to end.

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "build_config.h"
#include "core/autostart_policy.h"
#include "core/boot_crash_guard.h"
#include "core/host_events.h"
#include "core/host_log_messages.h"
#include "core/launch.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "platform/autostart_registration.h"
#include "platform/executable_path.h"
#include "platform/paths.h"
#include "shell/host_ui.h"
#include "shell/shell.h"

namespace {

using namespace calmeria;

// What the setup step and the page's commands work with.
struct Host {
  platform::Environment env;
  core::BootGuardVerdict guard;
  std::shared_ptr<core::Logger> logger;
  std::unique_ptr<platform::AutostartRegistration> autostart;
  std::unique_ptr<core::SettingsStore> settings;
  core::PendingHostEvents pending_events;  // delivered to the page once it listens
};

// Steps 1 and 2: the verdict counts only earlier launches, so it is taken before this launch is recorded.
core::BootGuardVerdict guard_against_crash_loop(const platform::Environment& env) {
  return core::guard_launch(core::boot_crashes_path(env), core::epoch_seconds(std::chrono::system_clock::now()));
}

// Step 3: the host's services, logging first.
void register_services(Host& host) {
  const auto log_directory = platform::log_dir(host.env);
  host.logger = std::make_shared<core::Logger>(core::Logger::Options{
      .file = log_directory ? std::optional(core::log_file_path(*log_directory)) : std::nullopt,
  });
  host.autostart = platform::make_platform_autostart(
      host.env, platform::current_executable().value_or(std::filesystem::path()));
}

// Step 3, continued: the four commands the page may invoke.
void register_commands(Host& host, shell::Shell& app) {
  const platform::Environment env = host.env;
  shell::register_host_commands(
      app, {
               .app_version = build::kAppVersion,
               .is_safe_mode =
                   [env] {
                     return core::is_safe_mode(core::boot_crashes_path(env),
                                               core::epoch_seconds(std::chrono::system_clock::now()));
                   },
               .clear_boot_crashes = [env] { core::clear_boot_crashes(core::boot_crashes_path(env)); },
           });
}

// The settings store cannot open without the application's data directory; start-up cannot go on without it.
bool open_settings(Host& host) {
  const auto data_directory = platform::app_data_dir(host.env);
  if (!data_directory) return false;
  host.settings = std::make_unique<core::SettingsStore>(*data_directory / core::kSettingsFileName);
  return true;
}

// Runs once the main window exists; a FatalStartupError ends start-up.
void run_setup_step(Host& host, shell::Shell& app, std::span<const char* const> arguments) {
  const bool is_autostart = core::is_autostart_launch(arguments);
  host.logger->info(core::app_launch_message(is_autostart, host.guard.crash_loop));

  if (!open_settings(host)) {
    throw shell::FatalStartupError(
        "cannot open the settings store: the user's home directory is unknown "
        "(HOME is unset and the user database has no home directory)");
  }
  core::apply_autostart_policy(*host.settings, *host.autostart, host.guard.crash_loop, *host.logger,
                               host.pending_events);
  // The policy's events are raised before the page listens: each waits for the page's first listener of it.
  for (const std::string& event : host.pending_events.take_all()) app.bridge().emit_when_subscribed(event);

  shell::install_tray(app);
  shell::apply_window_decision(app, is_autostart);

  auto env = host.env;
  core::start_stable_uptime_clearance([env] { return core::boot_crashes_path(env); }, host.logger);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output must not kill the process through SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  Host host;
  host.env = platform::Environment::from_process();
  host.guard = guard_against_crash_loop(host.env);
  register_services(host);

  const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  const std::vector<std::string_view> argument_views(arguments.begin(), arguments.end());
  const shell::ShellConfig config{
      .app_id = build::kBundleId,
      .data_dir = platform::app_data_dir(host.env).value_or(std::filesystem::path()),
      .automation = shell::automation_requested(argument_views),
  };
  // Step 4: the main window is created hidden, the setup step runs, then the event loop until the application
  // exits (the tray's "Quitter", `quit_app`, SIGINT or SIGTERM: code 0).
  return shell::run(config, [&](shell::Shell& app) {
    register_commands(host, app);
    run_setup_step(host, app, arguments);
  });
}
