/*
 * Produces one finished track by arranging it, mixing the score and mastering the mix in place,
 * then measuring the result.
 */
#include "render.h"

#include <chrono>

#include "arrangements/arrangements.h"
#include "loudness.h"
#include "master.h"
#include "mixer.h"

namespace audiogen {

RenderedTrack render_track(const TrackSpec& track) {
  const auto start = std::chrono::steady_clock::now();
  const Score score = arrange(track);
  RenderedTrack out;
  out.audio = mix(score, &out.levels);
  MasterSettings settings;
  settings.fade_in_seconds = score.fade_in_seconds;
  settings.fade_out_seconds = score.fade_out_seconds;
  out.loudness_lufs = master(out.audio, settings);
  // Read after master() so that the peak describes the finished samples, not the mix.
  out.peak = sample_peak(out.audio);
  out.synth_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

}  // namespace audiogen
