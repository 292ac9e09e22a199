// Silence in a piece: where it stays below a level at its start, inside and at its end, measured as the
// catalogue checks and the quality gates measure it; and the endings that keep composed pieces from
// finishing on a stretch of silence.
#pragma once

#include "dsp.h"

namespace audiogen {

inline constexpr double kSilenceDb = -50.0;

struct SilenceSpans {
  double leading_seconds = 0;           // before the first sample above the level
  double trailing_seconds = 0;          // after the last sample above the level
  double longest_inner_seconds = 0;     // longest run of silent windows between the two, to the sample
  double longest_inner_at_seconds = 0;  // where that run starts
};

// `window_seconds` long windows whose sample peak stays below `threshold_dbfs` are silent inside the
// signal; the two ends are measured to the sample. A signal that never rises above the level is all
// leading silence.
SilenceSpans measure_silence(const Stereo& signal, double threshold_dbfs = kSilenceDb,
                             double window_seconds = 0.01);

// The final fade of a composed piece: the level falls evenly in decibels by `depth_db` over `seconds`, then a
// short raised-cosine closes the last `close_seconds` to zero. Unlike a plain raised-cosine fade it keeps the
// music audible until the very end instead of leaving a long stretch of near-silence.
void fade_to_end(Stereo& signal, double seconds, double depth_db = 24.0, double close_seconds = 0.04);

// Cuts the silence the piece starts on down to `keep_seconds`; the music then starts on its first sound.
void trim_leading_silence(Stereo& signal, double keep_seconds, double threshold_db = kSilenceDb);

// Cuts whatever silence the piece still ends on down to `keep_seconds`, closing the cut with a short fade.
void trim_trailing_silence(Stereo& signal, double keep_seconds, double threshold_db = kSilenceDb);

}  // namespace audiogen
