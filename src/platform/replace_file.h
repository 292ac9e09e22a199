#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calmeria::platform {

// Replaces `path` with `bytes` so that a reader (or a crash) sees either the old file or the new one,
// never a mix: the bytes go to a temporary file beside the target, which is flushed to disk and then
// renamed over it. Returns an error message, or nothing on success.
std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                                   mode_t mode = 0644);

// A failed write: its message and the `errno` of the call that failed.
struct FileWriteError {
  std::string message;
  int error_number = 0;
  // The file system is out of space (or the user out of quota).
  bool no_space() const;
};

// The same as replace_file_atomically, saying why it failed.
std::optional<FileWriteError> replace_file_atomically_or_error(const std::filesystem::path& path,
                                                               std::string_view bytes, mode_t mode = 0644);

// Writes `bytes` to `path` (created or truncated) and flushes them to disk before returning; on failure the
// partial file is removed.
std::optional<FileWriteError> write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                                                 mode_t mode = 0644);

// Flushes a directory's entries (a rename or an unlink in it) to disk.
void sync_directory(const std::filesystem::path& dir);

// Removes the temporary files that `replace_file_atomically` leaves beside `path` when the process dies while
// writing. Only for a file that no other process writes at the same time.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace calmeria::platform
