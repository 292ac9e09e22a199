// Mastering: fades, loudness normalisation and a look-ahead peak limiter.
#pragma once

#include "dsp.h"

namespace audiogen {

// Gain reduction that keeps every sample at or below `ceiling` (linear), reaching each peak smoothly
// over the look-ahead and recovering over `release_seconds`.
void limit(Stereo& signal, double ceiling, double lookahead_seconds = 0.005, double release_seconds = 0.08);

// Raised-cosine fade over the first `in_seconds` and the last `out_seconds`.
void apply_fades(Stereo& signal, double in_seconds, double out_seconds);

struct MasterSettings {
  double target_lufs = -16.0;
  double ceiling_db = -1.5;  // sample peak before encoding; leaves room for the encoder's overshoot
  double fade_in_seconds = 0.4;
  double fade_out_seconds = 2.5;
};

// Fades, brings the integrated loudness to the target and limits peaks; returns the final loudness.
double master(Stereo& signal, const MasterSettings& settings);

}  // namespace audiogen
