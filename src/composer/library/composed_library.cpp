/*
 * Keeps an in-memory list of stored tracks in step with the MP3 files and the manifest in one
 * folder. Constructing the library scans the folder, matches the manifest's entries to the files
 * found, plans metadata again where it can, and sorts the result. After that, a change edits the
 * list or the kept set and rewrites the whole manifest from both. A new track goes through
 * write_track_file before list_written, while removals delete files before writing the manifest,
 * so an interruption between the two leaves something the next opening can repair.
 */
#include "composer/library/composed_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/file_io.h"

namespace calmeria::composed {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Nothing for both a missing field and one of another type, so callers need no exception handling
// around get. The entry must be an object.
std::optional<std::string> text_field(const json& entry, const char* name) {
  auto it = entry.find(name);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<double> number_field(const json& entry, const char* name) {
  auto it = entry.find(name);
  if (it == entry.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// The file's modification time in milliseconds since the epoch: when a recovered track was composed.
std::int64_t modified_ms(const fs::path& file) {
  // Seconds are widened to 64 bits before the multiplication, and nanoseconds are cut to whole
  // milliseconds: 12 s and 345,678,901 ns give 12,345. A failed stat gives 0, which sorts the
  // track among the oldest.
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
}

// Counts what opening had to mend. A nonzero count or a manifest problem makes any() true, which
// leads to the manifest being rewritten. With two partial files removed and five tracks left,
// line(5) gives "Composed tracks: manifest repaired, 2 partial files removed; 5 tracks".
struct Repairs {
  std::string manifest_problem;  // empty: the manifest was read
  int partial_files = 0;
  int entries_without_file = 0;
  int bad_entries = 0;
  int replanned = 0;
  int files_added = 0;
  int files_unlisted = 0;  // no planner to recover them
  bool any() const {
    return !manifest_problem.empty() ||
           partial_files + entries_without_file + bad_entries + replanned + files_added + files_unlisted > 0;
  }
  std::string line(std::size_t tracks) const {
    std::string text = "Composed tracks: ";
    text += manifest_problem.empty() ? "manifest repaired" : "manifest " + manifest_problem + ", rebuilt";
    auto part = [&text](int count, const char* what) {
      if (count > 0) text += ", " + std::to_string(count) + " " + what;
    };
    part(partial_files, "partial files removed");
    part(entries_without_file, "entries without a file dropped");
    part(bad_entries, "entries with a bad id dropped");
    part(replanned, "entries planned again");
    part(files_added, "files listed again");
    part(files_unlisted, "files left unlisted (no composer to plan them)");
    return text + "; " + std::to_string(tracks) + " tracks";
  }
};

}  // namespace

// The field names and types must match what metadata_from_json reads, or entries written here
// would be refused at the next opening. The style goes out by name.
json metadata_json(const TrackMetadata& m) {
  return json{{"id", m.id},
              {"title", m.title},
              {"artist", m.artist},
              {"genre", m.genre},
              {"subgenre", m.subgenre},
              {"bpm", m.bpm},
              {"key", m.key},
              {"camelot", m.camelot},
              {"energy", m.energy},
              {"brightness", m.brightness},
              {"duration", m.duration},
              {"style", style_name(m.style)}};
}

std::optional<TrackMetadata> metadata_from_json(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto id = entry.find("id");
  if (id == entry.end() || !id->is_number_integer()) return std::nullopt;
  // The id decides the style. An id that track_key rejects has none, so the whole entry is
  // refused.
  const std::optional<TrackKey> key = track_key(id->get<std::int64_t>());
  if (!key) return std::nullopt;
  TrackMetadata m;
  m.id = id->get<std::int64_t>();
  m.style = key->style;
  auto title = text_field(entry, "title");
  auto artist = text_field(entry, "artist");
  auto genre = text_field(entry, "genre");
  auto subgenre = text_field(entry, "subgenre");
  auto bpm = number_field(entry, "bpm");
  auto musical_key = text_field(entry, "key");
  auto camelot = text_field(entry, "camelot");
  auto energy = entry.find("energy");
  auto brightness = number_field(entry, "brightness");
  auto duration = number_field(entry, "duration");
  auto style = text_field(entry, "style");
  // One bad field rejects everything, so a caller never gets half-filled metadata. Artist, genre
  // and subgenre may be empty strings, but the title may not. A missing style also fails, because
  // an empty optional differs from every name.
  if (!title || title->empty() || !artist || !genre || !subgenre || !bpm || !musical_key || !camelot ||
      energy == entry.end() || !energy->is_number_integer() || !brightness || !duration || *duration <= 0 ||
      style != style_name(key->style)) {
    return std::nullopt;
  }
  m.title = *title;
  m.artist = *artist;
  m.genre = *genre;
  m.subgenre = *subgenre;
  m.bpm = *bpm;
  m.key = *musical_key;
  m.camelot = *camelot;
  m.energy = energy->get<int>();
  m.brightness = *brightness;
  m.duration = *duration;
  return m;
}

// Adds to each entry what only the library knows: the time, the played flag and the fingerprint. A
// null fingerprint is written as null and read back as unknown.
json manifest_json(const std::vector<StoredTrack>& tracks, const std::set<std::int64_t>& kept) {
  json entries = json::array();
  for (const StoredTrack& track : tracks) {
    json entry = metadata_json(track.metadata);
    entry["composed_at"] = track.composed_at_ms;
    entry["played"] = track.played;
    entry["fingerprint"] = track.fingerprint;
    entries.push_back(std::move(entry));
  }
  return json{{"version", kManifestVersion}, {"tracks", std::move(entries)}, {"kept", kept}};
}

ComposedLibrary::ComposedLibrary(Options options) : options_(std::move(options)) { open(); }

// Runs once, from the constructor, and relies on tracks_ and kept_ being empty. The files are
// scanned before the manifest is read, because each entry is judged by whether its file was found.
void ComposedLibrary::open() {
  Repairs repairs;
  std::error_code error;
  fs::create_directories(options_.dir, error);
  const fs::path manifest_path = options_.dir / kManifestFileName;
  platform::remove_stale_temporaries(manifest_path);

  // The files: finished tracks by id; partial ones are what a kill left behind.
  std::map<std::int64_t, std::uint64_t> files;
  for (fs::directory_iterator it(options_.dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(kPartialSuffix)) {
      std::error_code ignored;
      if (fs::remove(it->path(), ignored)) ++repairs.partial_files;
      continue;
    }
    std::error_code size_error;
    // The type check keeps a folder that happens to be named like a track out of the list.
    if (auto id = id_of_file_name(name); id && it->is_regular_file(size_error)) {
      files[*id] = fs::file_size(it->path(), size_error);
    }
  }

  json manifest;
  const std::optional<std::string> text = platform::read_file(manifest_path);
  if (!text) {
    // No manifest and no tracks is an ordinary first start, so it leaves no problem text; with
    // tracks present, the loss is reported.
    repairs.manifest_problem = files.empty() ? "" : "missing";
  } else {
    // With exceptions off, broken text comes back as a discarded value, which the next check turns
    // into a rebuild.
    manifest = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (manifest.is_discarded()) {
      repairs.manifest_problem = "unreadable (not JSON)";
    } else if (!manifest.is_object() || !manifest.contains("tracks") || !manifest["tracks"].is_array()) {
      repairs.manifest_problem = "unreadable (no list of tracks)";
    }
  }
  // The object check matters on a first start: the problem text is empty there too, but the
  // manifest is still null.
  const bool manifest_usable = repairs.manifest_problem.empty() && manifest.is_object();
  const bool was_missing = !text;

  std::set<std::int64_t> listed;
  // Lists a track with metadata planned from its id, or returns false without a planner. The id
  // and style are set again afterwards, so they agree with the id whatever the planner filled in.
  // Both callers pass an id that is already in files, so the size lookup inserts nothing.
  auto add_planned = [&](std::int64_t id, std::int64_t composed_at, bool played, json fingerprint) {
    if (!options_.plan) return false;
    TrackMetadata planned = options_.plan(*track_key(id));
    planned.id = id;
    planned.style = track_key(id)->style;
    tracks_.push_back({std::move(planned), composed_at, played, std::move(fingerprint), files[id]});
    return true;
  };
  if (manifest_usable) {
    for (const json& entry : manifest["tracks"]) {
      auto id = entry.is_object() ? entry.find("id") : json::const_iterator();
      // The order of these tests matters: a non-object stops at the first one, before its default
      // iterator is touched, and the type is checked before get. Of two usable entries with the
      // same id, the first one wins.
      if (!entry.is_object() || id == entry.end() || !id->is_number_integer() ||
          !track_key(id->get<std::int64_t>()) || listed.contains(id->get<std::int64_t>())) {
        ++repairs.bad_entries;
        continue;
      }
      const std::int64_t track = id->get<std::int64_t>();
      if (!files.contains(track)) {
        ++repairs.entries_without_file;
        continue;
      }
      auto composed_at = entry.find("composed_at");
      // A missing or mistyped time falls back to the file's own, so the track still finds a place
      // in the order.
      const std::int64_t at = composed_at != entry.end() && composed_at->is_number_integer()
                                  ? composed_at->get<std::int64_t>()
                                  : modified_ms(file_of(track));
      auto played = entry.find("played");
      const bool was_played = played != entry.end() && played->is_boolean() && played->get<bool>();
      json fingerprint = entry.value("fingerprint", json());
      // Damaged metadata costs only the metadata: the time, played flag and fingerprint read above
      // carry over to the planned entry.
      if (std::optional<TrackMetadata> metadata = metadata_from_json(entry)) {
        tracks_.push_back({std::move(*metadata), at, was_played, std::move(fingerprint), files[track]});
      } else if (add_planned(track, at, was_played, std::move(fingerprint))) {
        ++repairs.replanned;
      } else {
        ++repairs.files_unlisted;
        continue;
      }
      listed.insert(track);
    }
    if (auto kept = manifest.find("kept"); kept != manifest.end() && kept->is_array()) {
      for (const json& id : *kept) {
        // Only the form of the id is checked, not whether its track is stored, so kept_ may name
        // tracks that are not in the list.
        if (id.is_number_integer() && track_key(id.get<std::int64_t>())) kept_.insert(id.get<std::int64_t>());
      }
    }
  }
  // Files the manifest does not list: a kill between the rename and the manifest, or a lost manifest.
  for (const auto& [id, size] : files) {
    // Recovered tracks count as not played and have a null fingerprint, since the file alone tells
    // neither.
    if (listed.contains(id)) continue;
    if (add_planned(id, modified_ms(file_of(id)), false, json())) {
      ++repairs.files_added;
    } else {
      ++repairs.files_unlisted;
    }
  }
  // Ids are unique in the list, so breaking ties by id gives the same order at each opening,
  // whatever order the manifest or the folder had.
  std::stable_sort(tracks_.begin(), tracks_.end(), [](const StoredTrack& a, const StoredTrack& b) {
    return a.composed_at_ms != b.composed_at_ms ? a.composed_at_ms < b.composed_at_ms
                                                : a.metadata.id < b.metadata.id;
  });

  if (repairs.any()) {
    // A first start with an empty folder has nothing to say.
    if (options_.log && !(was_missing && files.empty() && repairs.partial_files == 0)) {
      options_.log(Severity::kWarning, repairs.line(tracks_.size()));
    }
    // Saves the repaired list, so the next opening does not have to make the same repairs. An
    // intact manifest is left unwritten; a first start gets one through the branch below.
    write_manifest();
  } else if (was_missing) {
    write_manifest();
  }
}

std::optional<platform::FileWriteError> ComposedLibrary::write_manifest() {
  // Writes the full list and kept set each time, so callers must finish changing both before they
  // call this.
  return options_.writes.atomically(options_.dir / kManifestFileName, manifest_json(tracks_, kept_).dump(1));
}

std::uint64_t ComposedLibrary::bytes_used() const {
  std::uint64_t total = 0;
  for (const StoredTrack& track : tracks_) total += track.bytes;
  return total;
}

bool ComposedLibrary::has_title(std::string_view title) const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [&](const StoredTrack& track) { return track.metadata.title == title; });
}

bool ComposedLibrary::contains(std::int64_t id) const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [&](const StoredTrack& track) { return track.metadata.id == id; });
}

std::optional<AddFailure> ComposedLibrary::add(AcceptedTrack track, std::int64_t composed_at_ms) {
  if (auto failure = write_track_file(track.metadata.id, track.mp3)) return failure;
  return list_written(std::move(track), composed_at_ms);
}

// The final name appears only through the rename, so a half-written MP3 never carries it. Each
// failure after the id check deletes the partial file, which also gives its space back on a full
// disk.
std::optional<AddFailure> ComposedLibrary::write_track_file(std::int64_t id, const std::string& mp3) const {
  if (!track_key(id)) return AddFailure{false, "not a composed track's id: " + std::to_string(id)};
  const fs::path file = file_of(id);
  fs::path partial = file;
  partial += kPartialSuffix;
  if (auto error = options_.writes.durably(partial, mp3)) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return AddFailure{error->no_space(), error->message};
  }
  // Both names are in the same folder, so this is a rename within one file system and not a copy.
  // A file already under the final name is replaced.
  std::error_code rename_error;
  fs::rename(partial, file, rename_error);
  if (rename_error) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return AddFailure{rename_error.value() == ENOSPC, "cannot rename " + partial.string()};
  }
  // The rename is a change to the folder rather than to the file, so the folder is synced as well
  // before the manifest can mention the track.
  platform::sync_directory(options_.dir);
  return std::nullopt;
}

// Needs the file in place already: its size is taken from disk and not from the track's mp3 bytes,
// and a missing file is an error. A duplicate id is refused before the list changes.
std::optional<AddFailure> ComposedLibrary::list_written(AcceptedTrack track, std::int64_t composed_at_ms) {
  const std::int64_t id = track.metadata.id;
  if (!track_key(id)) return AddFailure{false, "not a composed track's id: " + std::to_string(id)};
  if (contains(id)) return AddFailure{false, "already stored: " + std::to_string(id)};
  const fs::path file = file_of(id);
  std::error_code size_error;
  const std::uint64_t size = fs::file_size(file, size_error);
  if (size_error) return AddFailure{false, "the file of " + std::to_string(id) + " is gone"};
  // Oldest first, as opening sorts them.
  const auto at = std::upper_bound(
      tracks_.begin(), tracks_.end(), composed_at_ms,
      [](std::int64_t time, const StoredTrack& stored) { return time < stored.composed_at_ms; });
  const auto added = tracks_.insert(
      at, StoredTrack{std::move(track.metadata), composed_at_ms, false, std::move(track.fingerprint), size});
  // The iterator stays valid here because write_manifest only reads the list.
  if (auto error = write_manifest()) {
    // Back to what the manifest on disk says; the file would otherwise be listed again at the next start.
    tracks_.erase(added);
    std::error_code ignored;
    fs::remove(file, ignored);
    return AddFailure{error->no_space(), error->message};
  }
  return std::nullopt;
}

// False means that nothing changed, either because the flag was already set or because the id is
// not stored; the manifest is not written then.
bool ComposedLibrary::mark_played(std::int64_t id) {
  for (StoredTrack& track : tracks_) {
    if (track.metadata.id != id) continue;
    if (track.played) return false;
    track.played = true;
    write_manifest();
    return true;
  }
  return false;
}

bool ComposedLibrary::set_kept(std::set<std::int64_t> ids) {
  // Must come before the comparison: otherwise a set that also holds catalogue ids would differ
  // from kept_ on each call and rewrite the manifest for nothing.
  std::erase_if(ids,
                [](std::int64_t id) { return !track_key(id); });  // catalogue ids are never evicted anyway
  if (ids == kept_) return false;
  kept_ = std::move(ids);
  write_manifest();
  return true;
}

// Played and unplayed tracks both count. The result is 0 when the library is empty or its tracks
// are all kept.
std::uint64_t ComposedLibrary::evictable_bytes() const {
  std::uint64_t total = 0;
  for (const StoredTrack& track : tracks_) {
    if (!kept_.contains(track.metadata.id)) total += track.bytes;
  }
  return total;
}

// Builds the order of sacrifice first, then takes from its front until the rest fits. With a cap
// of 100 and, oldest first, A (40, played), B (30) and C (50), the order is B, C, A; removing B
// brings 120 down to 90 and the loop stops.
std::vector<std::int64_t> ComposedLibrary::evict_to_cap(std::uint64_t cap_bytes,
                                                        std::optional<std::int64_t> newest) {
  std::uint64_t used = bytes_used();
  if (used <= cap_bytes) return {};
  std::vector<const StoredTrack*> order;
  for (bool played : {false, true}) {
    for (const StoredTrack& track : tracks_) {
      // tracks_ is sorted by age, so each pass adds its group oldest first. Without a newest id
      // the last comparison holds for every track, and the loop below adds nothing.
      if (track.played == played && !kept_.contains(track.metadata.id) && track.metadata.id != newest) {
        order.push_back(&track);
      }
    }
  }
  for (const StoredTrack& track : tracks_) {
    if (track.metadata.id == newest && !kept_.contains(track.metadata.id)) order.push_back(&track);
  }
  // Only ids are collected here, because order points into tracks_ and erasing during the loop
  // would leave those pointers dangling.
  std::vector<std::int64_t> removed;
  for (const StoredTrack* track : order) {
    if (used <= cap_bytes) break;
    used -= track->bytes;
    removed.push_back(track->metadata.id);
  }
  remove_tracks(removed);
  return removed;
}

// Goes by the argument alone: a track in kept_ is removed too unless its id is in keep.
std::size_t ComposedLibrary::remove_all_except(const std::set<std::int64_t>& keep) {
  std::vector<std::int64_t> removed;
  for (const StoredTrack& track : tracks_) {
    if (!keep.contains(track.metadata.id)) removed.push_back(track.metadata.id);
  }
  remove_tracks(removed);
  return removed.size();
}

// Files first, then the manifest: a kill in between leaves entries without a file, which opening drops.
void ComposedLibrary::remove_tracks(const std::vector<std::int64_t>& ids) {
  // Returning early spares callers with nothing to remove a folder sync and a manifest write.
  if (ids.empty()) return;
  const std::set<std::int64_t> gone(ids.begin(), ids.end());
  for (std::int64_t id : ids) {
    std::error_code ignored;
    // A file that is already gone is no obstacle; its entry is still dropped below.
    fs::remove(file_of(id), ignored);
  }
  std::erase_if(tracks_, [&](const StoredTrack& track) { return gone.contains(track.metadata.id); });
  platform::sync_directory(options_.dir);
  write_manifest();
}

}  // namespace calmeria::composed
