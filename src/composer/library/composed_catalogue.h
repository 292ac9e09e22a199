#pragma once

// The composed tracks as the page sees them: the library on disk, the composer's settings and state, and the
// page's operations (list, turn on or off, set the cap, keep, played, remove all). Thread-safe: the page's
// calls come on the main thread, the worker stores its tracks from its own. Every change of the list, the
// space used or the state is reported through `on_changed` (from whichever thread made it).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "composer/library/composed_library.h"
#include "composer/library/log_line.h"

namespace calmeria::composed {

inline constexpr std::uint64_t kDefaultCapBytes = 2'000'000'000;
inline constexpr std::uint64_t kMinimumCapBytes = 100'000'000;
inline constexpr std::string_view kServedPrefix = "/composed/";

enum class ComposerState { kComposing, kWaiting, kPausedBusy, kPausedBattery, kPausedDiskFull, kOff };
std::string_view state_name(ComposerState state);

struct ComposerSettings {
  bool enabled = true;
  std::uint64_t cap_bytes = kDefaultCapBytes;
  bool operator==(const ComposerSettings&) const = default;
};

// What the worker needs to pick and judge its next track.
struct CompositionContext {
  std::set<std::string> titles;  // every stored track's
  std::vector<nlohmann::json> fingerprints;
};

class ComposedCatalogue {
 public:
  struct Options {
    ComposerSettings settings{};
    // Saves the settings after the page changed them.
    std::function<void(const ComposerSettings&)> save_settings{};
    std::function<void()> on_changed{};
    // Wakes the worker (settings changed, a track was played, space was freed).
    std::function<void()> wake_worker{};
    LogLine log{};
  };

  ComposedCatalogue(std::unique_ptr<ComposedLibrary> library, Options options);

  void set_on_changed(std::function<void()> on_changed);
  void set_wake_worker(std::function<void()> wake);

  // composer.list: {enabled, state, bytes_used, cap_bytes, tracks}, tracks oldest first.
  nlohmann::json list() const;
  void set_enabled(bool enabled);
  // An error for a cap under kMinimumCapBytes; a lower cap evicts at once.
  std::optional<std::string> set_cap(std::uint64_t bytes);
  void keep(std::set<std::int64_t> ids);
  void played(std::int64_t id);
  std::size_t remove_all(const std::set<std::int64_t>& keep);

  // For the worker.
  ComposerSettings settings() const;
  ComposerState state() const;
  void set_state(ComposerState state);
  CompositionContext composition_context() const;
  // Whether one more track of `typical_bytes` fits under the cap without evicting anything.
  bool has_room_for(std::uint64_t typical_bytes) const;
  // Whether every stored track is kept (evicting cannot make room).
  bool all_kept() const;
  // The average size of a stored track, or `fallback` while there is none.
  std::uint64_t typical_track_bytes(std::uint64_t fallback) const;
  // Stores a track and evicts down to the cap (the new track last).
  std::optional<AddFailure> store(AcceptedTrack track, std::int64_t composed_at_ms);
  const std::filesystem::path& dir() const { return library_->dir(); }

 private:
  void changed() const;
  void wake() const;

  mutable std::mutex mutex_;
  std::unique_ptr<ComposedLibrary> library_;
  Options options_;
  ComposerState state_ = ComposerState::kOff;
};

// The page's address of a composed track's file: "/composed/<id>.mp3".
std::string served_path(std::int64_t id);

}  // namespace calmeria::composed
