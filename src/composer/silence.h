// Where a signal is silent: below a level (sample peak per short window) at its start, inside and at its end.
#pragma once

#include "dsp.h"

namespace audiogen {

struct SilenceSpans {
  double leading_seconds = 0;           // before the first sample above the level
  double trailing_seconds = 0;          // after the last sample above the level
  double longest_inner_seconds = 0;     // longest run of silent windows between the two, to the sample
  double longest_inner_at_seconds = 0;  // where that run starts
};

// `window_seconds` long windows whose sample peak stays below `threshold_dbfs` are silent inside the
// signal; the two ends are measured to the sample. A signal that never rises above the level is all
// leading silence.
SilenceSpans measure_silence(const Stereo& signal, double threshold_dbfs = -50.0,
                             double window_seconds = 0.01);

}  // namespace audiogen
