#include <string>
#include <vector>

#include "composer/composing.h"
#include "composer/composition.h"
#include "composer/fingerprint.h"
#include "composer/library/track_composer.h"
#include "composer/mixer.h"
#include "composer/recipe.h"

namespace calmeria::composed {

namespace {

TrackMetadata metadata_of(const audiogen::CompositionInfo& info, audiogen::Style style, double duration) {
  return TrackMetadata{.id = static_cast<std::int64_t>(info.id),
                       .title = info.title,
                       .artist = info.artist,
                       .genre = info.genre,
                       .subgenre = info.subgenre,
                       .bpm = static_cast<double>(info.bpm),
                       .key = info.key,
                       .camelot = info.camelot,
                       .energy = info.energy,
                       .brightness = static_cast<double>(info.brightness),
                       .duration = duration,
                       .style = style};
}

// The project's own composer: a recipe from (style, seed), rendered, encoded and passed through the quality
// gates. A fingerprint is kept in the manifest as the gates' text form.
class GatedTrackComposer final : public TrackComposer {
 public:
  TrackMetadata plan(TrackKey key) const override {
    const audiogen::Recipe recipe = audiogen::plan_composition(key.style, static_cast<uint64_t>(key.seed));
    const audiogen::CompositionInfo info = audiogen::describe_composition(recipe);
    // Before rendering, the length its layout plans; the rendering may end a fraction of a second sooner.
    return metadata_of(info, key.style, audiogen::planned_track(recipe, info).duration_seconds);
  }

  CompositionOutcome compose(TrackKey key, const std::vector<nlohmann::json>& earlier,
                             const std::function<bool()>& should_stop) override {
    std::vector<audiogen::Fingerprint> fingerprints;
    fingerprints.reserve(earlier.size());
    for (const nlohmann::json& stored : earlier) {
      if (!stored.is_string()) continue;
      if (auto fingerprint = audiogen::fingerprint_from_text(stored.get<std::string>())) {
        fingerprints.push_back(std::move(*fingerprint));
      }
    }
    // The rendering asks between notes whether to give up (the host quits, composing was switched off).
    const audiogen::ScopedStopCheck stop_check(should_stop);
    audiogen::ComposingOutcome outcome;
    try {
      outcome = audiogen::compose_checked(key.style, static_cast<uint64_t>(key.seed), fingerprints);
    } catch (const audiogen::RenderStopped&) {
      return RejectedTrack{.reason = "stopped"};
    }
    if (should_stop()) return RejectedTrack{.reason = "stopped"};
    if (!outcome.accepted()) return RejectedTrack{.reason = outcome.rejection()};
    return AcceptedTrack{
        .metadata = metadata_of(outcome.info, key.style, outcome.info.duration_seconds),
        .mp3 = std::string(outcome.mp3.begin(), outcome.mp3.end()),
        .fingerprint = audiogen::fingerprint_to_text(outcome.report.fingerprint),
    };
  }
};

}  // namespace

std::shared_ptr<TrackComposer> make_track_composer() { return std::make_shared<GatedTrackComposer>(); }

}  // namespace calmeria::composed
