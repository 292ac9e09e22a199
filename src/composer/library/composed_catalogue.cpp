/*
 * Guards the library, the settings and the composer's state with one mutex, and turns calls from
 * the page and the worker into changes of them. A call that changes something does so under the
 * lock, releases it, and then, as needed, saves the settings, wakes the worker and reports the
 * change. The callbacks run outside the lock because the mutex is not recursive: a handler that
 * called list() under it would deadlock. Storing a track is split so that only its listing and the
 * eviction after it hold the lock.
 */
#include "composer/library/composed_catalogue.h"

namespace calmeria::composed {
using nlohmann::json;

std::string_view state_name(ComposerState state) {
  switch (state) {
    case ComposerState::kComposing:
      return "composing";
    case ComposerState::kWaiting:
      return "waiting";
    case ComposerState::kPausedBusy:
      return "paused_busy";
    case ComposerState::kPausedBattery:
      return "paused_battery";
    case ComposerState::kPausedDiskFull:
      return "paused_disk_full";
    case ComposerState::kOff:
      return "off";
  }
  // Reached only for a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new state lacks a case.
  return "off";
}

std::string served_path(std::int64_t id) { return std::string(kServedPrefix) + track_file_name(id); }

ComposedCatalogue::ComposedCatalogue(std::unique_ptr<ComposedLibrary> library, Options options)
    : library_(std::move(library)), options_(std::move(options)) {}

void ComposedCatalogue::set_on_changed(std::function<void()> on_changed) {
  std::lock_guard lock(mutex_);
  options_.on_changed = std::move(on_changed);
}

void ComposedCatalogue::set_wake_worker(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  options_.wake_worker = std::move(wake);
}

// Called without the lock held: the handlers may call back.
void ComposedCatalogue::changed() const {
  // The handler is copied under the lock, so set_on_changed may replace it from another thread
  // while the copy runs.
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    handler = options_.on_changed;
  }
  if (handler) handler();
}

void ComposedCatalogue::wake() const {
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    handler = options_.wake_worker;
  }
  if (handler) handler();
}

json ComposedCatalogue::list() const {
  std::lock_guard lock(mutex_);
  json tracks = json::array();
  for (const StoredTrack& track : library_->tracks()) {
    json entry = metadata_json(track.metadata);
    entry["file"] = served_path(track.metadata.id);
    entry["composed_at"] = track.composed_at_ms;
    tracks.push_back(std::move(entry));
  }
  return json{{"enabled", options_.settings.enabled},
              {"state", state_name(state_)},
              {"bytes_used", library_->bytes_used()},
              {"cap_bytes", options_.settings.cap_bytes},
              {"tracks", std::move(tracks)}};
}

// Switching on leaves the state as it was until set_state is called. Repeating the current value
// returns before anything is saved or reported.
void ComposedCatalogue::set_enabled(bool enabled) {
  ComposerSettings saved;
  {
    std::lock_guard lock(mutex_);
    if (options_.settings.enabled == enabled) return;
    options_.settings.enabled = enabled;
    // Off at once in the list; the worker finds out between two steps.
    if (!enabled) state_ = ComposerState::kOff;
    saved = options_.settings;
  }
  if (options_.save_settings) options_.save_settings(saved);
  wake();
  changed();
}

std::optional<std::string> ComposedCatalogue::set_cap(std::uint64_t bytes) {
  if (bytes < kMinimumCapBytes)
    return "the cap must be at least " + std::to_string(kMinimumCapBytes) + " bytes";
  ComposerSettings saved;
  {
    std::lock_guard lock(mutex_);
    if (options_.settings.cap_bytes == bytes) return std::nullopt;
    options_.settings.cap_bytes = bytes;
    library_->evict_to_cap(bytes);
    saved = options_.settings;
  }
  if (options_.save_settings) options_.save_settings(saved);
  wake();
  changed();
  return std::nullopt;
}

// An id no longer kept becomes evictable, so a library over its cap may shrink here. The worker is
// woken even without an eviction, but list() shows no kept flag, so a change is reported only when
// tracks went.
void ComposedCatalogue::keep(std::set<std::int64_t> ids) {
  bool evicted = false;
  {
    std::lock_guard lock(mutex_);
    if (!library_->set_kept(std::move(ids))) return;
    evicted = !library_->evict_to_cap(options_.settings.cap_bytes).empty();
  }
  wake();
  if (evicted) changed();
}

// Reports no change, since list() leaves the played flag out. An unknown or already played id does
// nothing.
void ComposedCatalogue::played(std::int64_t id) {
  {
    std::lock_guard lock(mutex_);
    if (!library_->mark_played(id)) return;
  }
  wake();
}

std::size_t ComposedCatalogue::remove_all(const std::set<std::int64_t>& keep) {
  std::size_t removed = 0;
  {
    std::lock_guard lock(mutex_);
    removed = library_->remove_all_except(keep);
  }
  if (removed > 0) {
    wake();
    changed();
  }
  return removed;
}

ComposerSettings ComposedCatalogue::settings() const {
  std::lock_guard lock(mutex_);
  return options_.settings;
}

ComposerState ComposedCatalogue::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void ComposedCatalogue::set_state(ComposerState state) {
  {
    std::lock_guard lock(mutex_);
    if (state_ == state) return;
    state_ = state;
  }
  changed();
}

// Returns copies, so the worker can use them after the lock is released. A track with a null
// fingerprint adds only its title.
CompositionContext ComposedCatalogue::composition_context() const {
  std::lock_guard lock(mutex_);
  CompositionContext context;
  for (const StoredTrack& track : library_->tracks()) {
    context.titles.insert(track.metadata.title);
    if (!track.fingerprint.is_null()) context.fingerprints.push_back(track.fingerprint);
  }
  return context;
}

bool ComposedCatalogue::has_room_for(std::uint64_t typical_bytes) const {
  std::lock_guard lock(mutex_);
  return library_->bytes_used() + typical_bytes <= options_.settings.cap_bytes;
}

// Also true for an empty library, whose evictable bytes sum to 0.
bool ComposedCatalogue::all_kept() const {
  std::lock_guard lock(mutex_);
  return library_->evictable_bytes() == 0;
}

std::uint64_t ComposedCatalogue::typical_track_bytes(std::uint64_t fallback) const {
  std::lock_guard lock(mutex_);
  const auto& tracks = library_->tracks();
  if (tracks.empty()) return fallback;
  // Whole-number division: 100 bytes over 3 tracks gives 33. The empty library has returned above,
  // so the divisor is not 0.
  return library_->bytes_used() / tracks.size();
}

std::optional<AddFailure> ComposedCatalogue::store(AcceptedTrack track, std::int64_t composed_at_ms) {
  // Copied because the track is moved into list_written, and the eviction still needs its id.
  const std::int64_t id = track.metadata.id;
  // The file is written and flushed without the lock: the page's calls (on the host's main thread) take it,
  // and must never wait for megabytes to reach the disk.
  if (auto failure = library_->write_track_file(id, track.mp3)) return failure;
  {
    std::lock_guard lock(mutex_);
    if (auto failure = library_->list_written(std::move(track), composed_at_ms)) return failure;
    // When the other tracks are all kept and the cap is exceeded, the new track itself is evicted,
    // and store still returns success.
    library_->evict_to_cap(options_.settings.cap_bytes, id);
  }
  changed();
  return std::nullopt;
}

}  // namespace calmeria::composed
