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

// Removes the temporary files that `replace_file_atomically` leaves beside `path` when the process dies while
// writing. Only for a file that no other process writes at the same time.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace calmeria::platform
