/*
 * Derives the host's directories from an Environment by joining paths; nothing here creates a
 * directory or checks that it exists. Only from_process looks at the running process, and the
 * other functions depend on the value they are given. home_dir is the common base, and a missing
 * home passes through child and xdg_dir as an empty optional up to the caller. The preprocessor
 * picks the macOS or the XDG layout, and the last two functions build on whichever
 * application_support_dir was compiled.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "build_config.h"

namespace calmeria::platform {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> env_var(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> user_db_home_dir() {
  long size_hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, so a fixed size stands in.
  std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r returns 0 even when the user has no entry and reports that through a null result,
  // so both need checking.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
      result->pw_dir == nullptr) {
    return std::nullopt;
  }
  // pw_dir points into `buffer`, which ends with this function, hence the copy.
  return std::string(result->pw_dir);
}

// An XDG base-directory variable counts only when it holds an absolute path; otherwise the default under the
// home directory applies.
[[maybe_unused]] std::optional<fs::path> xdg_dir(const std::optional<std::string>& variable,
                                                 const Environment& env, const char* default_under_home) {
  // With XDG_DATA_HOME set to "data" and a home of /home/u, the relative value is ignored and the
  // result is /home/u/.local/share.
  if (variable && !variable->empty() && fs::path(*variable).is_absolute()) return fs::path(*variable);
  auto home = home_dir(env);
  if (!home) return std::nullopt;
  return *home / default_under_home;
}

std::optional<fs::path> child(const std::optional<fs::path>& parent, const fs::path& name) {
  if (!parent) return std::nullopt;
  return *parent / name;
}

}  // namespace

Environment Environment::from_process() {
  return Environment{
      .home = env_var("HOME"),
      .xdg_data_home = env_var("XDG_DATA_HOME"),
      .xdg_config_home = env_var("XDG_CONFIG_HOME"),
      .xdg_state_home = env_var("XDG_STATE_HOME"),
      .user_db_home = user_db_home_dir(),
  };
}

std::optional<fs::path> home_dir(const Environment& env) {
  if (env.home && !env.home->empty()) return fs::path(*env.home);
  if (env.user_db_home && !env.user_db_home->empty()) return fs::path(*env.user_db_home);
  return std::nullopt;
}

#ifdef __APPLE__

std::optional<fs::path> application_support_dir(const Environment& env) {
  return child(home_dir(env), "Library/Application Support");
}

std::optional<fs::path> log_dir(const Environment& env) {
  return child(child(home_dir(env), "Library/Logs"), build::kBundleId);
}

// Configuration and data share one directory here, so file names used for the two must not
// collide.
std::optional<fs::path> app_config_dir(const Environment& env) { return app_data_dir(env); }

std::optional<fs::path> autostart_dir(const Environment& env) {
  return child(home_dir(env), "Library/LaunchAgents");
}

#else

std::optional<fs::path> application_support_dir(const Environment& env) {
  return xdg_dir(env.xdg_data_home, env, ".local/share");
}

std::optional<fs::path> log_dir(const Environment& env) {
  return child(xdg_dir(env.xdg_state_home, env, ".local/state"), build::kBundleId);
}

std::optional<fs::path> app_config_dir(const Environment& env) {
  return child(xdg_dir(env.xdg_config_home, env, ".config"), build::kBundleId);
}

std::optional<fs::path> autostart_dir(const Environment& env) {
  // Unlike app_config_dir, this adds no bundle identifier: the directory is shared with other
  // applications' entries.
  return child(xdg_dir(env.xdg_config_home, env, ".config"), "autostart");
}

#endif

std::optional<fs::path> app_data_dir(const Environment& env) {
  return child(application_support_dir(env), build::kBundleId);
}

std::optional<fs::path> boot_crash_dir(const Environment& env) {
  return child(application_support_dir(env), "calmeria");
}

}  // namespace calmeria::platform
