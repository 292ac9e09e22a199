#pragma once

// Small file helpers shared by the host's own files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calmeria::core {

// The whole file, or nothing when it cannot be read (missing, a directory, no permission).
std::optional<std::string> read_file(const std::filesystem::path& path);

// Replaces the file's content so that a reader, or a crash at any moment, sees either the old content or the
// new one, never a torn mix: the text goes to a temporary file in the same directory, which is flushed to
// disk and then renamed over the target. The directory must exist. Returns false on any failure, leaving the
// old file untouched.
bool write_file_atomically(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files that `write_file_atomically` leaves behind for `path` when the process dies
// while writing. Only for a file that no other process writes at the same time.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace calmeria::core
