#pragma once

// The host's own log records (target `app_lib`), word for word in one place.

#include <string>
#include <string_view>

namespace calmeria::core {

// info, setup step start: "App launch — is_autostart: {} — crash_loop: {}" with `true` or `false`.
std::string app_launch_message(bool is_autostart, bool crash_loop);

// info, start-at-login policy, first launch.
inline constexpr std::string_view kAutostartEnabledByDefaultMessage =
    "Autostart enabled by default on first run";
// error, start-at-login policy, crash-loop launch.
inline constexpr std::string_view kCrashLoopDisablingAutostartMessage =
    "Crash loop detected (>=3 crashes in 60s) — disabling autostart";
// warning, start-at-login policy, registration lost.
inline constexpr std::string_view kAutostartRepairMessage =
    "Autostart pref ON but OS state OFF — re-enabling (issue #771)";
// info, stable-uptime clearance of the boot-crash record.
inline constexpr std::string_view kBootCrashesClearedMessage =
    "Boot crash counter cleared after 30s stable uptime";

}  // namespace calmeria::core
