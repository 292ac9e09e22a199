/*
 * Writes whole files and reports success only after their bytes have been flushed.
 * replace_file_atomically_or_error fills a temporary sibling, flushes and closes it, renames it
 * over the target and then syncs the directory; replace_file_atomically reduces its result to the
 * message. write_file_durably writes straight into the target instead. remove_stale_temporaries
 * recognises leftovers by the name prefix that the replacement uses.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace calmeria::platform {
namespace {

FileWriteError describe(const std::string& what, const std::filesystem::path& path, int error) {
  return {what + " " + path.string() + ": " + std::strerror(error), error};
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // other 6.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// For `a.json` this gives `.a.json.tmp-`. Creation and cleanup both use it, so leftovers under an
// earlier prefix would no longer be found after a change.
std::string temporary_prefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

}  // namespace

bool FileWriteError::no_space() const { return error_number == ENOSPC || error_number == EDQUOT; }

// A rename is durable only once the directory entry itself reaches the disk.
void sync_directory(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which stands for the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                                   mode_t mode) {
  std::optional<FileWriteError> error = replace_file_atomically_or_error(path, bytes, mode);
  if (!error) return std::nullopt;
  return std::move(error->message);
}

std::optional<FileWriteError> write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                                                 mode_t mode) {
  // O_TRUNC discards the old content at once, so a failure later on cannot bring it back.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return describe("cannot create", path, errno);
  auto fail = [&](const std::string& what) {
    // Saved first, because close and unlink may overwrite errno.
    int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return describe(what, path, error);
  };
  if (!write_all(fd, bytes)) return fail("cannot write");
  if (::fsync(fd) != 0) return fail("cannot flush");
  // Not routed through `fail`, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(path.c_str());
    return describe("cannot close", path, error);
  }
  return std::nullopt;
}

std::optional<FileWriteError> replace_file_atomically_or_error(const std::filesystem::path& path,
                                                               std::string_view bytes, mode_t mode) {
  const std::filesystem::path dir = path.parent_path();
  // The temporary file must share the target's directory, since rename cannot cross file systems.
  std::string pattern = (dir / (temporary_prefix(path) + "XXXXXX")).string();
  // mkostemp writes its chosen letters over the six X characters, so it needs a writable,
  // zero-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return describe("cannot create a temporary file beside", path, errno);
  const std::filesystem::path temp(name.data());

  auto fail = [&](const std::string& what) {
    int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return describe(what, temp, error);
  };
  // mkostemp creates the file as 0600. fchmod sets exactly `mode`, without the umask that open
  // applies in write_file_durably.
  if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of");
  if (!write_all(fd, bytes)) return fail("cannot write");
  // Flushing must precede the rename, or a crash could leave the target's name on incomplete
  // content.
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return describe("cannot close", temp, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return describe("cannot replace", path, error);
  }
  sync_directory(dir);
  return std::nullopt;
}

void remove_stale_temporaries(const std::filesystem::path& path) {
  const std::string prefix = temporary_prefix(path);
  std::error_code error;
  for (std::filesystem::directory_iterator it(path.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The 6 is the length of the part mkostemp fills in; for `a` the prefix `.a.tmp-` has 7
    // characters, so only 13-character names match.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace calmeria::platform
