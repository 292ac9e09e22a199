// From a catalogue row to the bytes of its MP3 file.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "dsp.h"
#include "mixer.h"

namespace audiogen {

struct RenderedTrack {
  Stereo audio;  // mastered samples
  double loudness_lufs = 0;
  double peak = 0;  // linear sample peak
  double synth_seconds = 0;
  std::vector<PartLevel> levels;  // each part's level in the mix, before mastering
};

// Arranges, mixes and masters one track.
RenderedTrack render_track(const TrackSpec& track);

}  // namespace audiogen
