/*
 * Formats log records and writes them to standard output and a size-limited file. A call to log()
 * builds the line, then takes the mutex that guards both outputs, the file handle and the running
 * byte count. The constructor opens the file, and write_file_locked() restarts it when the count
 * has passed the limit. The helpers ending in _locked expect the mutex to be held already.
 */
#include "core/log.h"

#include <ctime>
#include <system_error>

#include "build_config.h"

namespace calmeria::core {
namespace fs = std::filesystem;

std::string_view level_label(LogLevel level) {
  switch (level) {
    case LogLevel::kInfo:
      return "INFO";
    case LogLevel::kWarning:
      return "WARN";
    case LogLevel::kError:
      return "ERROR";
  }
  return "INFO";
}

// The 12 extra bytes reserved cover five of brackets and space, the longest label (ERROR, five)
// and the newline that log() appends, so the line grows without reallocating.
std::string format_log_line(std::chrono::system_clock::time_point when, std::string_view target,
                            LogLevel level, std::string_view message) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "[%Y-%m-%d][%H:%M:%S]", &utc);

  std::string line(stamp);
  line.reserve(line.size() + target.size() + message.size() + 12);
  line += '[';
  line += target;
  line += "][";
  line += level_label(level);
  line += "] ";
  line += message;
  return line;
}

fs::path log_file_path(const fs::path& log_directory) {
  return log_directory / (std::string(build::kProductName) + ".log");
}

Logger::Logger(Options options) : options_(std::move(options)) {
  std::lock_guard lock(mutex_);
  open_file_locked();
}

Logger::~Logger() {
  if (file_ != nullptr) std::fclose(file_);
}

// Opens the file for appending, unless it is over the size limit, in which case it starts again empty.
void Logger::open_file_locked() {
  // With no file configured file_ stays null, which write_file_locked() takes as nothing to do.
  if (!options_.file) return;
  std::error_code ignored;
  fs::create_directories(options_.file->parent_path(), ignored);
  std::error_code size_error;
  const std::uintmax_t existing = fs::file_size(*options_.file, size_error);
  // A missing file makes file_size() report an error. It then counts as not too big, and append
  // mode creates it.
  const bool too_big = !size_error && existing > kLogFileSizeLimit;
  file_ = std::fopen(options_.file->c_str(), too_big ? "w" : "a");
  file_size_ = (file_ == nullptr || too_big || size_error) ? 0 : existing;
}

// The size is tested before the write, so the last line may overshoot: at 39,990 bytes a 100-byte
// line still goes in, and the next call finds 40,090 and empties the file. If reopening fails,
// file_ stays null and later records skip the file.
void Logger::write_file_locked(const std::string& line) {
  // A process that runs all day must not grow the file without bound either: the same rule applies when the
  // file reaches the limit while open.
  if (file_ != nullptr && file_size_ > kLogFileSizeLimit) {
    std::fclose(file_);
    file_ = std::fopen(options_.file->c_str(), "w");
    file_size_ = 0;
  }
  if (file_ == nullptr) return;
  if (std::fputs(line.c_str(), file_) >= 0 && std::fflush(file_) == 0) file_size_ += line.size();
}

void Logger::log(LogLevel level, std::string_view target, std::string_view message) {
  // The line is built before the lock is taken, which keeps the locked section to the output
  // itself.
  std::string line = format_log_line(std::chrono::system_clock::now(), target, level, message);
  line += '\n';
  std::lock_guard lock(mutex_);
  if (options_.to_stdout) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
  }
  write_file_locked(line);
}

}  // namespace calmeria::core
