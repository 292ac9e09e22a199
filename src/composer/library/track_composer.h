#pragma once

// The seam between the host's composed catalogue and the music: what it asks of the composer (plan a recipe,
// render it and pass it through the quality gates), behind a small interface so that the library, the worker
// and the page's service are tested with a fake. make_track_composer() (track_composer_factory.cpp) is the
// one place that chooses the implementation the program runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "composer/library/track_id.h"

namespace calmeria::composed {

// A composed track's metadata, as the page lists it (its `file` and `composed_at` are the library's).
struct TrackMetadata {
  std::int64_t id = 0;
  std::string title;  // French, unique among the host's tracks
  std::string artist;
  std::string genre;  // one of the page's genre ids ("bossa-nova")
  std::string subgenre;
  double bpm = 0;
  std::string key;  // for display ("Am")
  std::string camelot;
  int energy = 0;
  double brightness = 0;
  double duration = 0;  // real length of the recording, seconds
  audiogen::Style style = audiogen::Style::kJazzCafe;

  bool operator==(const TrackMetadata&) const = default;
};

// A rendering that passed the gates: its metadata, the MP3 file's bytes, and the gates' fingerprint of it
// (any JSON value; the library stores it as it is and hands it back to later compositions).
struct AcceptedTrack {
  TrackMetadata metadata;
  std::string mp3;
  nlohmann::json fingerprint;
};

struct RejectedTrack {
  std::string reason;  // for the log
};

using CompositionOutcome = std::variant<AcceptedTrack, RejectedTrack>;

class TrackComposer {
 public:
  virtual ~TrackComposer() = default;

  // The metadata (style, seed) gives, without rendering anything: fast, and the same as what compose() would
  // report for it. Used to skip a seed whose title is taken and to rebuild a lost manifest from file names.
  virtual TrackMetadata plan(TrackKey key) const = 0;

  // Renders (style, seed) and runs the quality gates, `earlier` being the fingerprints of the tracks stored
  // so far. Takes seconds; called on the background worker, one call at a time. `should_stop` turns true
  // when the host quits: the composition should give up (any outcome) soon after, ideally within a second.
  virtual CompositionOutcome compose(TrackKey key, const std::vector<nlohmann::json>& earlier,
                                     const std::function<bool()>& should_stop) = 0;
};

// The composer the program runs, or nullptr when this build has none (no composition then: the stored tracks
// are still listed and served, and the worker is not started).
std::shared_ptr<TrackComposer> make_track_composer();

}  // namespace calmeria::composed
