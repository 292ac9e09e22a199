// Integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks, absolute and relative gates),
// in LUFS, for 48 kHz stereo.
#pragma once

#include "dsp.h"

namespace audiogen {

double integrated_loudness(const Stereo& signal);
double sample_peak(const Stereo& signal);

}  // namespace audiogen
