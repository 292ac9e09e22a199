#pragma once

// The composed tracks on disk: the folder `<data dir>/composed/` holds one `<id>.mp3` per track and
// `manifest.json`, which lists every track (metadata, when it was composed, whether it was played, the
// gates' fingerprint) and the ids the page keeps. Every write survives a kill at any moment: an MP3 is
// written as `<id>.mp3.part`, flushed, renamed, and only then listed in the manifest, which is replaced
// atomically. Opening repairs what a kill or a stranger left: stray partial files go, entries whose file is
// gone are dropped, files the manifest does not list are added back, and a missing or unreadable manifest
// is rebuilt from the file names (the metadata planned again from each id), with one line in the log.
//
// Not thread-safe: the composed catalogue (composed_catalogue.h) serialises every call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "composer/library/log_line.h"
#include "composer/library/track_composer.h"
#include "platform/replace_file.h"

namespace calmeria::composed {

inline constexpr std::string_view kManifestFileName = "manifest.json";
inline constexpr std::string_view kPartialSuffix = ".part";
inline constexpr int kManifestVersion = 1;

struct StoredTrack {
  TrackMetadata metadata;
  std::int64_t composed_at_ms = 0;  // since the epoch
  bool played = false;
  nlohmann::json fingerprint;  // null when unknown (a track recovered from its file alone)
  std::uint64_t bytes = 0;     // the file's size
};

// The file writes, replaceable so that tests can make them fail like a full disk.
struct LibraryWrites {
  using Write =
      std::function<std::optional<platform::FileWriteError>(const std::filesystem::path&, std::string_view)>;
  Write durably = [](const std::filesystem::path& path, std::string_view bytes) {
    return platform::write_file_durably(path, bytes);
  };
  Write atomically = [](const std::filesystem::path& path, std::string_view bytes) {
    return platform::replace_file_atomically_or_error(path, bytes);
  };
};

// Why adding a track failed; nothing already stored is touched.
struct AddFailure {
  bool disk_full = false;
  std::string message;
};

class ComposedLibrary {
 public:
  // The metadata of an id's (style, seed), for rebuilding; empty when no composer is available, and then a
  // track whose metadata is lost is left on disk unlisted.
  using Planner = std::function<TrackMetadata(TrackKey)>;

  struct Options {
    std::filesystem::path dir;  // `<data dir>/composed`
    Planner plan;
    LogLine log;
    LibraryWrites writes{};
  };

  // Opens the folder (creating it), repairing it as needed. Never throws.
  explicit ComposedLibrary(Options options);

  const std::filesystem::path& dir() const { return options_.dir; }
  std::filesystem::path file_of(std::int64_t id) const { return options_.dir / track_file_name(id); }

  // Oldest first.
  const std::vector<StoredTrack>& tracks() const { return tracks_; }
  const std::set<std::int64_t>& kept() const { return kept_; }
  std::uint64_t bytes_used() const;
  bool has_title(std::string_view title) const;
  bool contains(std::int64_t id) const;

  // Stores a track that passed the gates: its file first, then the manifest.
  std::optional<AddFailure> add(AcceptedTrack track, std::int64_t composed_at_ms);
  // The two halves of add(). The file (`<id>.mp3`, written whole and flushed) touches no state of the
  // library, so a caller may write it without holding what guards the library: flushing megabytes can take a
  // while.
  std::optional<AddFailure> write_track_file(std::int64_t id, const std::string& mp3) const;
  // Lists a track whose file write_track_file() wrote, and writes the manifest.
  std::optional<AddFailure> list_written(AcceptedTrack track, std::int64_t composed_at_ms);
  // True when the flag changed.
  bool mark_played(std::int64_t id);
  // The page's whole set of ids to keep; true when it changed.
  bool set_kept(std::set<std::int64_t> ids);
  // Removes tracks until at most `cap_bytes` are used: never-played, never-kept tracks first, then played
  // never-kept ones, oldest first in each group; `newest` (the track just added) goes last. Kept tracks stay
  // even when the cap cannot be met. Returns the ids removed.
  std::vector<std::int64_t> evict_to_cap(std::uint64_t cap_bytes, std::optional<std::int64_t> newest = {});
  // The bytes evict_to_cap may free: every never-kept track's.
  std::uint64_t evictable_bytes() const;
  // Removes every track not in `keep`; returns how many.
  std::size_t remove_all_except(const std::set<std::int64_t>& keep);

 private:
  void open();
  std::optional<platform::FileWriteError> write_manifest();
  void remove_tracks(const std::vector<std::int64_t>& ids);

  Options options_;
  std::vector<StoredTrack> tracks_;
  std::set<std::int64_t> kept_;
};

// The manifest's JSON for these tracks and kept ids.
nlohmann::json manifest_json(const std::vector<StoredTrack>& tracks, const std::set<std::int64_t>& kept);

// A track's metadata from a manifest entry (or a page answer), or nothing when a field is missing, of the
// wrong type, or does not match the id.
std::optional<TrackMetadata> metadata_from_json(const nlohmann::json& entry);
nlohmann::json metadata_json(const TrackMetadata& metadata);

}  // namespace calmeria::composed
