#pragma once

// The host's log: every record goes to standard output and to one log file, one line each:
//
//   [2026-12-15][11:00:56][app_lib][INFO] App launch — is_autostart: false — crash_loop: false
//
// that is the UTC date and time, the target and the level, each in square brackets, then the message.
// Output failures are swallowed: logging never stops the host.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace calmeria::core {

enum class LogLevel { kInfo, kWarning, kError };

// The host's own records carry this target.
inline constexpr std::string_view kHostLogTarget = "app_lib";

// A log file found larger than this many bytes is discarded and begun afresh.
inline constexpr std::uintmax_t kLogFileSizeLimit = 40'000;

std::string_view level_label(LogLevel level);

// One log line, without the trailing newline.
std::string format_log_line(std::chrono::system_clock::time_point when, std::string_view target,
                            LogLevel level, std::string_view message);

// Thread-safe: the stable-uptime thread and, later, the page write records concurrently with the main thread.
class Logger {
 public:
  struct Options {
    std::optional<std::filesystem::path> file{};  // nothing: standard output only
    bool to_stdout = true;
  };

  explicit Logger(Options options);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void log(LogLevel level, std::string_view target, std::string_view message);
  void info(std::string_view message) { log(LogLevel::kInfo, kHostLogTarget, message); }
  void warning(std::string_view message) { log(LogLevel::kWarning, kHostLogTarget, message); }
  void error(std::string_view message) { log(LogLevel::kError, kHostLogTarget, message); }

 private:
  void open_file_locked();
  void write_file_locked(const std::string& line);

  Options options_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::uintmax_t file_size_ = 0;
};

// The log file's path inside the log directory: "Calmeria.log".
std::filesystem::path log_file_path(const std::filesystem::path& log_directory);

}  // namespace calmeria::core
