#pragma once

// The boot-crash guard: every launch is recorded in `.boot_crashes.json`; a launch that finds three or more
// launches younger than a minute on record is a crash-loop launch. A launch that stays up 30 seconds deletes
// the record, so only launches that died young count.
//
// The record is a compact JSON array of launch times in whole seconds since the Unix epoch, oldest first:
// `[1765796400,1765796410]`.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "platform/paths.h"

namespace calmeria::core {

// Launches at least this many seconds old are dropped when the record is rewritten.
inline constexpr std::uint64_t RECORD_RETENTION_SECS = 300;
// Launches younger than this count towards a crash loop (an age of 0 to 59 seconds counts, 60 does not).
inline constexpr std::uint64_t CRASH_WINDOW_SECS = 60;
// This many counted launches make a crash loop.
inline constexpr std::size_t CRASH_THRESHOLD = 3;
// After this much uptime the record is deleted.
inline constexpr std::uint64_t STABLE_UPTIME_SECS = 30;

inline constexpr std::string_view kBootCrashesFileName = ".boot_crashes.json";

// Whole seconds since the epoch; 0 for a clock that reads earlier than the epoch.
std::uint64_t epoch_seconds(std::chrono::system_clock::time_point when);

// The record's entries; a text that is not a JSON array of unsigned 64-bit integers gives an empty list.
std::vector<std::uint64_t> parse_boot_record(std::string_view text);

// The compact form: `[` numbers separated by `,` `]`, no spaces or line breaks.
std::string format_boot_record(const std::vector<std::uint64_t>& launches);

// The record's path, `calmeria/.boot_crashes.json` in the application-support directory, or nothing when that
// directory cannot be determined.
std::optional<std::filesystem::path> boot_crashes_path(const platform::Environment& env);

// True when three or more recorded launches are at most 59 seconds older than `now`. An unreadable file gives
// false; a malformed one counts as empty. Entries later than `now` do not count.
bool is_crash_loop(const std::filesystem::path& record, std::uint64_t now);

// Appends `now` and keeps only the launches younger than the retention period (which also drops entries later
// than `now`), then rewrites the file. Directory and write failures are ignored.
void record_launch(const std::filesystem::path& record, std::uint64_t now);

// The `is_safe_mode` command: the crash-loop verdict on the record as it reads now (the current launch
// counts). False without a record path.
bool is_safe_mode(const std::optional<std::filesystem::path>& record, std::uint64_t now);

// The `clear_boot_crashes` command: deletes the record; every failure, a missing file included, is ignored.
void clear_boot_crashes(const std::optional<std::filesystem::path>& record);

// The outcome of the guard for this process, fixed at start-up.
struct BootGuardVerdict {
  std::optional<std::filesystem::path> record;  // nothing: the guard is off for this launch
  bool crash_loop = false;
};

// Start-up steps 1 and 2: the verdict is taken before this launch is recorded, then the launch is recorded.
BootGuardVerdict guard_launch(const std::optional<std::filesystem::path>& record, std::uint64_t now);

// Starts the detached thread that, after `uptime` (STABLE_UPTIME_SECS in the host), resolves the record path
// again, deletes the record and logs the clearance. It ends silently when the path cannot be resolved.
void start_stable_uptime_clearance(
    std::function<std::optional<std::filesystem::path>()> resolve_record, std::shared_ptr<Logger> logger,
    std::chrono::steady_clock::duration uptime = std::chrono::seconds(STABLE_UPTIME_SECS));

}  // namespace calmeria::core
