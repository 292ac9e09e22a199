// Silence in a rendered piece, measured as the catalogue checks measure it: a sample is silent when both
// channels are at or below the threshold.
#pragma once

#include "dsp.h"

namespace audiogen {

inline constexpr double kSilenceDb = -50.0;

struct SilenceReport {
  double leading_seconds = 0;        // before the first sound
  double trailing_seconds = 0;       // after the last sound
  double longest_inner_seconds = 0;  // the longest silent stretch between the two
};

SilenceReport measure_silence(const Stereo& signal, double threshold_db = kSilenceDb);

// The final fade of a composed piece: the level falls evenly in decibels by `depth_db` over `seconds`, then a
// short raised-cosine closes the last `close_seconds` to zero. Unlike a plain raised-cosine fade it keeps the
// music audible until the very end instead of leaving a long stretch of near-silence.
void fade_to_end(Stereo& signal, double seconds, double depth_db = 24.0, double close_seconds = 0.04);

// Cuts whatever silence the piece still ends on down to `keep_seconds`, closing the cut with a short fade.
void trim_trailing_silence(Stereo& signal, double keep_seconds, double threshold_db = kSilenceDb);

}  // namespace audiogen
