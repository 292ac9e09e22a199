/*
 * Checks the log from the text of one line up to the file on disk. The format and path tests call
 * plain functions, while the others build loggers on a scratch directory and read back what was
 * written. Together they pin down appending across launches, starting over when the file passes
 * its size limit, and carrying on when the file can't be opened. Standard output is turned off in
 * each logger.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;

TEST(FormatLogLine, DateTimeTargetLevelThenMessage) {
  // 2026-12-15 11:00:56 UTC
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1797332456)) +
                    std::chrono::milliseconds(999);
  // The extra 999 milliseconds are cut off, not rounded up: the line says 11:00:56, not 11:00:57.
  EXPECT_EQ(format_log_line(when, "app_lib", LogLevel::kInfo,
                            "App launch — is_autostart: true — crash_loop: false"),
            "[2026-12-15][11:00:56][app_lib][INFO] App launch — is_autostart: true — crash_loop: false");
  EXPECT_EQ(format_log_line(when, "app_lib", LogLevel::kWarning, "w"),
            "[2026-12-15][11:00:56][app_lib][WARN] w");
  EXPECT_EQ(format_log_line(when, "webview", LogLevel::kError, "e"),
            "[2026-12-15][11:00:56][webview][ERROR] e");
}

TEST(LogFilePath, IsNamedAfterTheProduct) {
  EXPECT_EQ(log_file_path("/logs"), std::filesystem::path("/logs/Calmeria.log"));
}

TEST(Logger, AppendsToTheFileAcrossLaunches) {
  ScratchDir dir;
  // Neither "nested" nor "logs" exists yet, so the logger has to create the missing directories.
  const auto file = dir / "nested/logs/Calmeria.log";
  // Each logger is a temporary destroyed at the end of its statement, so the second one opens the
  // file again as a new launch would.
  Logger(Logger::Options{.file = file, .to_stdout = false}).info("first");
  Logger(Logger::Options{.file = file, .to_stdout = false}).error("second");
  const std::string text = read_file(file);
  const auto first = text.find("[app_lib][INFO] first\n");
  const auto second = text.find("[app_lib][ERROR] second\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

struct SizeCase {
  std::size_t existing_bytes;
  bool kept;
};

TEST(Logger, FileOverTheLimitAtOpenIsBegunAfresh) {
  // The limit itself is still allowed: 40,000 bytes are kept and 40,001 are not. The size is
  // judged before the new line is added, so the 40,000-byte file keeps its old text even though
  // the append takes it past the limit.
  const SizeCase cases[] = {{39'999, true}, {40'000, true}, {40'001, false}, {100'000, false}};
  for (const auto& c : cases) {
    ScratchDir dir;
    const auto file = dir / "Calmeria.log";
    write_file(file, std::string(c.existing_bytes, 'x'));
    Logger(Logger::Options{.file = file, .to_stdout = false}).info("new launch");
    const std::string text = read_file(file);
    EXPECT_EQ(text.starts_with("xxx"), c.kept) << c.existing_bytes;
    EXPECT_TRUE(text.ends_with("[app_lib][INFO] new launch\n")) << c.existing_bytes;
    // A fresh file holds just the new line, about 50 bytes, so anything near 100 would mean old
    // content survived.
    if (!c.kept) {
      EXPECT_LT(text.size(), 100u);
    }
  }
}

TEST(Logger, FileThatGrowsOverTheLimitWhileOpenIsBegunAfresh) {
  ScratchDir dir;
  const auto file = dir / "Calmeria.log";
  Logger logger(Logger::Options{.file = file, .to_stdout = false});
  const std::string message(999, 'm');
  // Each line is 1,038 bytes: 38 of prefix, 999 of message and a newline. A hundred of them make
  // 103,800 bytes, well past the limit, so the file must start over along the way.
  for (int i = 0; i < 100; ++i) logger.info(message);
  const auto size = std::filesystem::file_size(file);
  // The slack leaves room for one whole line written while the file was still within the limit.
  EXPECT_LE(size, kLogFileSizeLimit + 1100);
  EXPECT_GT(size, 0u);
}

TEST(Logger, OutputFailuresNeverStopTheHost) {
  ScratchDir dir;
  write_file(dir / "blocked", "a file where the log directory should be");
  // The parent of the log path is a regular file, so neither the directory nor the log can be
  // created.
  Logger logger(Logger::Options{.file = dir / "blocked/Calmeria.log", .to_stdout = false});
  EXPECT_NO_THROW(logger.info("nowhere to go"));
  EXPECT_NO_THROW(logger.warning("still nowhere"));
}

}  // namespace
}  // namespace calmeria::core
