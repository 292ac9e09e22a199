// Start-up of the host process, in this order:
//   0. SIGINT and SIGTERM end the process normally (exit code 0) from the first instruction on;
//   1. claim the single instance: a second start hands over to the running instance and ends here,
//      without touching the boot-crash record (it is not a launch of the application, and counting it
//      would make a few clicks on the launcher look like a crash loop);
//   2. resolve the boot-crash record's path, take the crash-loop verdict, then record this launch;
//   3. register the host's services (log first);
//   4. create the main window, hidden, and run the setup step: launch log line, settings store and
//      start-at-login policy, composed tracks, tray, window shown or kept hidden, stable-uptime clearance;
//   5. once the loop runs, the background composer starts (when this build has a composer);
// then the process runs until it is asked to end, and the composer is stopped on the way out.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "build_config.h"
#include "composer/library/composed_catalogue.h"
#include "composer/library/composer_worker.h"
#include "composer/library/track_composer.h"
#include "core/autostart_policy.h"
#include "core/boot_crash_guard.h"
#include "core/host_log_messages.h"
#include "core/launch.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "platform/autostart_registration.h"
#include "platform/build_target.h"
#include "platform/executable_path.h"
#include "platform/https_fetch.h"
#include "platform/os_info.h"
#include "platform/paths.h"
#include "platform/rendering.h"
#include "platform/single_instance.h"
#include "shell/host_ui.h"
#include "shell/page_services.h"
#include "shell/shell.h"
#include "shell/window_state_keeper.h"
#include "web_policy_config.h"

namespace {

using namespace calmeria;

// What the setup step and the page's commands work with.
struct Host {
  platform::Environment env;
  core::BootGuardVerdict guard;
  std::shared_ptr<core::Logger> logger;
  std::unique_ptr<platform::AutostartRegistration> autostart;
  std::unique_ptr<core::SettingsStore> settings;
  std::unique_ptr<core::PageStores> page_stores;  // the page's view of the settings store
  std::unique_ptr<shell::WindowStateKeeper> window_state;
  std::optional<platform::InstanceLock> instance;
  platform::OsInfo os;
  std::shared_ptr<core::updates::UpdaterService> updater;
  std::filesystem::path executable;
  bool restart_requested = false;
  std::shared_ptr<composed::ComposedCatalogue> composed;
  std::unique_ptr<composed::ComposerWorker> composer_worker;
};

// The composed tracks' folder in the application's data directory.
std::filesystem::path composed_dir(const platform::Environment& env) {
  const auto data_directory = platform::app_data_dir(env);
  return data_directory ? *data_directory / "composed" : std::filesystem::path();
}

composed::LogLine composer_log(const std::shared_ptr<core::Logger>& logger) {
  return [logger](composed::Severity severity, const std::string& line) {
    if (severity == composed::Severity::kWarning) {
      logger->warning(line);
    } else {
      logger->info(line);
    }
  };
}

// The composed tracks and their service, once the settings store is open. The worker is built here and
// started once the event loop runs, so composition never delays the window. make_track_composer() chooses the
// composer; without one the stored tracks are listed and served, and nothing is composed.
void open_composed_tracks(Host& host, shell::Shell& app) {
  std::shared_ptr<composed::TrackComposer> composer = composed::make_track_composer();
  composed::ComposedLibrary::Planner plan;
  if (composer) plan = [composer](composed::TrackKey key) { return composer->plan(key); };
  auto library = std::make_unique<composed::ComposedLibrary>(composed::ComposedLibrary::Options{
      .dir = composed_dir(host.env), .plan = std::move(plan), .log = composer_log(host.logger)});
  core::SettingsStore* settings = host.settings.get();
  host.composed = std::make_shared<composed::ComposedCatalogue>(
      std::move(library),
      composed::ComposedCatalogue::Options{.settings = shell::read_composer_settings(*settings),
                                           .save_settings =
                                               [settings](const composed::ComposerSettings& changed) {
                                                 shell::write_composer_settings(*settings, changed);
                                               },
                                           .log = composer_log(host.logger)});
  shell::register_composer_service(app, host.composed);
  if (!composer) return;

  host.composer_worker = std::make_unique<composed::ComposerWorker>(
      host.composed, composer,
      composed::ComposerWorker::Options{.reserved_titles = composed::ComposerWorker::catalogue_titles(),
                                        .log = composer_log(host.logger)});
  composed::ComposerWorker* worker = host.composer_worker.get();
  host.composed->set_wake_worker([worker] { worker->wake(); });
  app.dispatch([worker] { worker->start(); });
}

// A closed standard stream would hand its number to the next file opened, and the log's writes to standard
// output would land in that file.
void ensure_standard_streams_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

// Step 2: the verdict counts only earlier launches, so it is taken before this launch is recorded.
core::BootGuardVerdict guard_against_crash_loop(const platform::Environment& env) {
  return core::guard_launch(core::boot_crashes_path(env),
                            core::epoch_seconds(std::chrono::system_clock::now()));
}

// Step 3: the host's services, logging first (registered before step 1, which may log a warning).
void register_services(Host& host) {
  const auto log_directory = platform::log_dir(host.env);
  host.logger = std::make_shared<core::Logger>(core::Logger::Options{
      .file = log_directory ? std::optional(core::log_file_path(*log_directory)) : std::nullopt,
  });
  host.executable = platform::current_executable().value_or(std::filesystem::path());
  host.autostart = platform::make_platform_autostart(host.env, host.executable);

  const auto config_directory = platform::app_config_dir(host.env);
  host.window_state = std::make_unique<shell::WindowStateKeeper>(
      core::window_state_path(config_directory.value_or(std::filesystem::path())),
      config_directory ? core::ThreadDebouncer::factory() : core::DebouncerFactory());

  host.os = platform::current_os_info();
  host.updater = std::make_shared<core::updates::UpdaterService>(
      core::updates::UpdaterConfig{
          .origin = build::kPolicyOrigins.update_origin,
          .public_key_setting = build::kUpdatePublicKey,
          .current_version = build::kAppVersion,
          .platform = platform::build_target(),
          .executable = host.executable,
      },
      [](const std::string& url) { return platform::https_get(url); });
}

// Step 1, single instance: false when another instance runs, which has been asked to show its window.
bool claim_single_instance(Host& host) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const auto directory =
      platform::single_instance_dir(runtime ? std::optional<std::string>(runtime) : std::nullopt,
                                    platform::app_data_dir(host.env), build::kBundleId);
  if (!directory) return true;
  platform::InstanceClaim claim = platform::claim_single_instance(*directory);
  switch (claim.outcome) {
    case platform::InstanceClaim::Outcome::kFirst:
      host.instance = std::move(claim.lock);
      return true;
    case platform::InstanceClaim::Outcome::kAlreadyRunning:
      if (!platform::ask_running_instance_to_show(*directory)) {
        std::fprintf(stderr, "%s: already running, but the running instance did not answer\n",
                     build::kProductName);
      }
      return false;
    case platform::InstanceClaim::Outcome::kUnavailable:
      host.logger->warning("Single instance unavailable: " + claim.error);
      return true;
  }
  return true;
}

// The page's services, in the start-up order: logging, settings store, start-at-login, window state,
// single instance, link opener, notifications, operating-system information, updater, process control.
void register_page_services(Host& host, shell::Shell& app) {
  shell::register_logging_service(app, host.logger);
  shell::register_settings_store_service(app, [&host] { return host.page_stores.get(); });
  shell::register_autostart_service(app, *host.autostart);
  shell::register_window_state_service(app, *host.window_state);
  if (host.instance) {
    app.watch_readable(host.instance->listen_fd(), [&host, &app] {
      host.instance->serve_pending([&app] {
        if (shell::Window* main = app.window(shell::kMainWindowLabel)) {
          main->show();
          main->focus();
        }
      });
    });
  }
  shell::register_link_opener_service(app, {build::kPolicyOrigins.maker_domain, build::kWebAppHost});
  shell::register_notification_service(app);
  shell::register_os_info_service(app, host.os);
  shell::register_updater_service(app, host.updater);
  shell::register_process_service(app, [&host] { host.restart_requested = true; });
}

// process.restart: the same executable again, with the same arguments, once this instance has let go.
void restart(Host& host, char** argv) {
  host.instance.reset();
  host.window_state.reset();
  host.settings.reset();
  execv(host.executable.c_str(), argv);
  std::fprintf(stderr, "%s: cannot restart: %s\n", build::kProductName, std::strerror(errno));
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
  host.page_stores = std::make_unique<core::PageStores>(*data_directory, *host.settings);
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
  // The policy's events are raised before the page listens: each waits for the page's first listener of it.
  core::apply_autostart_policy(*host.settings, *host.autostart, host.guard.crash_loop, *host.logger,
                               [&app](std::string_view event) { app.bridge().emit_when_subscribed(event); });

  open_composed_tracks(host, app);
  shell::install_tray(app);
  shell::apply_window_decision(app, is_autostart);

  auto env = host.env;
  core::start_stable_uptime_clearance([env] { return core::boot_crashes_path(env); }, host.logger);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  // `--version` answers before anything else: no instance lock, no launch recorded, no window.
  if (core::is_version_request(arguments)) {
    std::printf("%s\n", core::version_line(build::kProductName, build::kAppVersion).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  shell::install_quit_signal_handlers();
  ensure_standard_streams_open();
  // A closed standard output must not kill the process through SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  Host host;
  host.env = platform::Environment::from_process();
  register_services(host);
  // A second start hands over to the running instance and ends; only the one instance records its launch.
  if (!claim_single_instance(host)) return 0;
  host.guard = guard_against_crash_loop(host.env);

  const std::vector<std::string_view> argument_views(arguments.begin(), arguments.end());
  const bool is_autostart = core::is_autostart_launch(arguments);
  const shell::ShellConfig config{
      .app_id = build::kBundleId,
      .data_dir = platform::app_data_dir(host.env).value_or(std::filesystem::path()),
      .composed_dir = composed_dir(host.env),
      .page_scripts = {platform::os_info_page_script(host.os)},
      .automation = shell::automation_requested(argument_views),
      .accelerated_compositing = platform::has_gpu_render_node(),
      .link_scope = {build::kPolicyOrigins.maker_domain, build::kWebAppHost},
      .logger = host.logger,
  };
  // Step 4: the main window is created hidden, the setup step runs, then the event loop until the application
  // exits (the tray's "Quitter", `quit_app`, SIGINT or SIGTERM: code 0).
  const int code = shell::run(config, [&](shell::Shell& app) {
    register_commands(host, app);
    register_page_services(host, app);
    // The saved window state, over the configuration; an at-login start stays hidden whatever was saved.
    host.window_state->attach(app, {shell::kMainWindowLabel}, /*with_visibility=*/!is_autostart);
    run_setup_step(host, app, arguments);
  });
  const bool composer_ended = !host.composer_worker || host.composer_worker->stop();
  host.window_state->save_now();
  if (host.restart_requested) restart(host, argv);
  if (!composer_ended) {
    // A composition still running on its thread uses the composer's tables: leave without destroying them
    // under it (everything it writes is written atomically, so nothing is torn).
    std::fflush(nullptr);
    std::quick_exit(code);
  }
  return code;
}
