/*
 * Takes a recipe through to a finished MP3 and a verdict on it. The recipe is rendered, the track
 * encoded, and the encoded bytes go to the gates with the planned properties and the earlier
 * fingerprints. The style-and-seed overload only plans a recipe and forwards it.
 */
#include "composing.h"

#include <time.h>

#include "composer.h"
#include "recipe.h"

namespace audiogen {

namespace {

// Counts only the time this thread runs, so waiting does not inflate a step. Only the difference
// between two readings is used.
double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

std::string ComposingOutcome::rejection() const {
  std::string joined;
  for (const GateFailure& failure : report.failures) {
    if (!joined.empty()) joined += "; ";
    joined += failure.reason;
  }
  return joined;
}

PlannedTrack planned_track(const Recipe& recipe, const CompositionInfo& info) {
  const TrackSpec spec = composition_spec(recipe);
  // The arrangement fits whole bars to the target; the piece is that long, less at most the silence its
  // ending trims.
  const Layout layout = fit_length(Grid{.bpm = static_cast<double>(spec.bpm)}, spec.length_seconds);
  return PlannedTrack{.bpm = static_cast<double>(info.bpm),
                      .has_beat = info.has_beat,
                      .key = info.key,
                      .duration_seconds = layout.length_seconds};
}

ComposingOutcome compose_checked(Style style, uint64_t seed, std::span<const Fingerprint> earlier) {
  return compose_checked(plan_composition(style, seed), earlier);
}

ComposingOutcome compose_checked(const Recipe& recipe, std::span<const Fingerprint> earlier) {
  ComposingOutcome outcome;
  double mark = thread_cpu_seconds();
  // Returns the CPU time since the last call and moves the mark, so the three steps are timed back
  // to back without overlap.
  const auto lap = [&mark] {
    const double now = thread_cpu_seconds();
    const double spent = now - mark;
    mark = now;
    return spent;
  };
  const ComposedTrack track = render_composition(recipe);
  outcome.render_cpu_seconds = lap();
  outcome.info = track.info;
  outcome.mp3 = composition_mp3(track);
  outcome.encode_cpu_seconds = lap();
  outcome.report = check_track(outcome.mp3, planned_track(recipe, track.info), earlier);
  outcome.check_cpu_seconds = lap();
  return outcome;
}

}  // namespace audiogen
