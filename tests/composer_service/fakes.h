#pragma once

// A composer that renders nothing: its "MP3" is a few bytes naming the track, its titles come from a small
// word list so that collisions are easy to arrange, and a test can hold a composition until it is asked to
// stop or let it through.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "composer/library/composed_library.h"
#include "composer/library/track_composer.h"

namespace calmeria::composed::testing {

inline TrackMetadata planned(TrackKey key) {
  TrackMetadata m;
  m.id = track_id(key);
  m.style = key.style;
  m.title = "Titre " + std::to_string(key.seed) + " " + std::string(style_name(key.style));
  m.artist = "Calmeria AI";
  m.genre = "lounge";
  m.subgenre = "Lounge";
  m.bpm = 90 + static_cast<double>(key.seed % 30);
  m.key = "Am";
  m.camelot = "8A";
  m.energy = static_cast<int>(key.seed % 100);
  m.brightness = 40.5;
  m.duration = 101.25;
  return m;
}

inline AcceptedTrack accepted(TrackKey key, std::size_t bytes = 1000) {
  std::string mp3 = "ID3-" + std::to_string(track_id(key)) + "-";
  mp3.resize(bytes, 'x');
  return {planned(key), std::move(mp3), nlohmann::json::array({key.seed, 7})};
}

class FakeComposer final : public TrackComposer {
 public:
  TrackMetadata plan(TrackKey key) const override { return planned(key); }

  CompositionOutcome compose(TrackKey key, const std::vector<nlohmann::json>& earlier,
                             const std::function<bool()>& should_stop) override {
    {
      std::unique_lock lock(mutex);
      composed.push_back(key);
      earlier_seen = earlier.size();
    }
    // Held: wait for the test or for the stop request, as a real rendering checks between its steps.
    while (hold.load()) {
      holding = true;
      if (should_stop()) {
        gave_up = true;
        return RejectedTrack{"stopped"};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (reject_all.load()) return RejectedTrack{"too quiet"};
    return accepted(key, track_bytes.load());
  }

  std::vector<TrackKey> keys() {
    std::lock_guard lock(mutex);
    return composed;
  }

  std::atomic<bool> hold{false};
  std::atomic<bool> reject_all{false};
  std::atomic<bool> holding{false};  // a composition is being held
  std::atomic<bool> gave_up{false};
  std::atomic<std::size_t> track_bytes{1000};
  std::size_t earlier_seen = 0;

 private:
  std::mutex mutex;
  std::vector<TrackKey> composed;
};

// Waits for `condition` (checked every millisecond) for at most ten seconds; true when it held.
template <typename Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace calmeria::composed::testing
