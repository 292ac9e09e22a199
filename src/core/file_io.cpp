/*
 * Reads whole files and replaces them through a temporary file that is written, flushed, closed
 * and renamed, in that order. The writer and the stale-file cleanup share one naming pattern,
 * which must stay the same in both.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace calmeria::core {
namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  // Tests the input stream, not the output one: an empty file sets the fail bit on content but
  // still yields an empty string.
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

namespace {

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data, so the loop goes on with the rest.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; failure only weakens durability, never consistency.
void sync_directory(const fs::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

namespace {

std::string temporary_prefix(const fs::path& path) { return "." + path.filename().string() + ".tmp."; }

}  // namespace

bool write_file_atomically(const fs::path& path, std::string_view content) {
  const fs::path directory = path.parent_path();
  // Being in the target's directory keeps the rename within one file system. mkostemp overwrites
  // the six X characters in place, hence the mutable string.
  std::string temp_name = (directory / (temporary_prefix(path) + "XXXXXX")).string();
  const int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0) return false;

  bool ok = write_all(fd, content) && ::fsync(fd) == 0;
  // The close comes first in the expression so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  // mkostemp creates the file readable and writable by its owner only, which suits per-user host files.
  ok = ok && ::rename(temp_name.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_name.c_str());
    return false;
  }
  sync_directory(directory);
  return true;
}

void remove_stale_temporaries(const fs::path& path) {
  const std::string prefix = temporary_prefix(path);
  std::error_code error;
  for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The 6 matches the XXXXXX suffix; for settings.json the prefix is ".settings.json.tmp.".
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace calmeria::core
