/*
 * Detects a program that keeps dying soon after it starts, by counting recent entries in a small
 * JSON file of launch times. guard_launch judges the stored record and then adds the current
 * launch through record_launch, which also prunes old entries. A detached thread deletes the
 * record after enough uptime, so launches that end early are the ones that pile up.
 */
#include "core/boot_crash_guard.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "core/host_log_messages.h"
#include "platform/file_io.h"
#include "platform/replace_file.h"

namespace calmeria::core {
namespace fs = std::filesystem;

namespace {

// Age of a launch as an unsigned difference: a launch later than `now` wraps round to a huge age.
std::uint64_t age_of(std::uint64_t launch, std::uint64_t now) { return now - launch; }

std::vector<std::uint64_t> read_boot_record(const fs::path& record) {
  auto text = platform::read_file(record);
  if (!text) return {};
  return parse_boot_record(*text);
}

}  // namespace

std::uint64_t epoch_seconds(std::chrono::system_clock::time_point when) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
  // Clamps before the cast, because a negative count such as -3 would become a huge unsigned
  // number.
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

std::vector<std::uint64_t> parse_boot_record(std::string_view text) {
  const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, broken text parses to a discarded value, which is not an array and so
  // gives an empty list here.
  if (!parsed.is_array()) return {};
  std::vector<std::uint64_t> launches;
  launches.reserve(parsed.size());
  for (const auto& entry : parsed) {
    // Negative numbers, fractions and numbers beyond 64 bits are not unsigned integers: the whole record is
    // then malformed.
    if (!entry.is_number_unsigned()) return {};
    launches.push_back(entry.get<std::uint64_t>());
  }
  return launches;
}

std::string format_boot_record(const std::vector<std::uint64_t>& launches) {
  std::string text = "[";
  for (std::size_t i = 0; i < launches.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(launches[i]);
  }
  text += ']';
  return text;
}

std::optional<fs::path> boot_crashes_path(const platform::Environment& env) {
  const auto crash_dir = platform::boot_crash_dir(env);
  if (!crash_dir) return std::nullopt;
  return *crash_dir / kBootCrashesFileName;
}

bool is_crash_loop(const fs::path& record, std::uint64_t now) {
  const auto text = platform::read_file(record);
  if (!text) return false;
  std::size_t recent = 0;
  for (std::uint64_t launch : parse_boot_record(*text)) {
    // With launches at 100, 110 and 130, now = 159 gives ages 59, 49 and 29, so three count and
    // the verdict is true; at 160 the first has age 60 and only two count.
    if (age_of(launch, now) < CRASH_WINDOW_SECS) ++recent;
  }
  return recent >= CRASH_THRESHOLD;
}

void record_launch(const fs::path& record, std::uint64_t now) {
  std::error_code ignored;
  fs::create_directories(record.parent_path(), ignored);

  std::vector<std::uint64_t> launches = read_boot_record(record);
  launches.push_back(now);
  std::vector<std::uint64_t> kept;
  for (std::uint64_t launch : launches) {
    // The launch just added has age 0 and is always kept. With now = 1000, an entry of 700 has age
    // 300 and goes, 701 stays, and 1005 wraps to a huge age and goes.
    if (age_of(launch, now) < RECORD_RETENTION_SECS) kept.push_back(launch);
  }
  (void)platform::replace_file_atomically(record, format_boot_record(kept));
}

bool is_safe_mode(const std::optional<fs::path>& record, std::uint64_t now) {
  return record && is_crash_loop(*record, now);
}

void clear_boot_crashes(const std::optional<fs::path>& record) {
  if (!record) return;
  std::error_code ignored;
  fs::remove(*record, ignored);
}

BootGuardVerdict guard_launch(const std::optional<fs::path>& record, std::uint64_t now) {
  if (!record) return {};
  BootGuardVerdict verdict{.record = record, .crash_loop = is_crash_loop(*record, now)};
  // Must follow the verdict, which would otherwise count this launch. For launches at 100, 110 and
  // 120 the third gets false here, while is_safe_mode called just afterwards reads three entries
  // and gives true.
  record_launch(*record, now);
  return verdict;
}

void start_stable_uptime_clearance(std::function<std::optional<fs::path>()> resolve_record,
                                   std::shared_ptr<Logger> logger,
                                   std::chrono::steady_clock::duration uptime) {
  // The thread owns its copies of the callback and the logger pointer, since nothing joins it;
  // whatever the callback refers to must stay valid until it has run on this thread.
  std::thread([resolve_record = std::move(resolve_record), logger = std::move(logger), uptime] {
    // Sleep until a deadline rather than for a duration, so that an interrupted sleep resumes for the rest.
    const auto deadline = std::chrono::steady_clock::now() + uptime;
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
      std::this_thread::sleep_for(deadline - now);
    }
    const auto record = resolve_record();
    if (!record) return;
    clear_boot_crashes(record);
    if (logger) logger->info(kBootCrashesClearedMessage);
  }).detach();
}

}  // namespace calmeria::core
