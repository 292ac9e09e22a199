// Pitch-class energy over time (a chromagram) of decoded music: what key detection and fingerprints read.
#pragma once

#include <array>
#include <vector>

#include "dsp.h"

namespace audiogen {

using Chroma = std::array<float, 12>;  // index 0 = C

struct Chromagram {
  double hop_seconds = 0;      // time between frames
  std::vector<Chroma> frames;  // each frame sums to 1, or is all zero where the music is silent
};

// Spectral peaks between 55 Hz and 2 kHz, each credited to its nearest pitch class, from 0.68 s frames of
// the mono signal resampled to 6 kHz, one every 0.17 s.
Chromagram compute_chromagram(const Stereo& signal);

}  // namespace audiogen
