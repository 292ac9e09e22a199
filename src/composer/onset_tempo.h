// Tempo of music with a beat, from the intervals between its onsets. Beat trackers and autocorrelation lock
// onto other metrical levels on clean synthetic material; the intervals between onsets, every pair up to
// 2.5 s apart folded into the octave around the expected tempo, gather most densely at the beat's period.
#pragma once

#include <vector>

#include "dsp.h"

namespace audiogen {

// Onset times in seconds: peaks of the spectral flux (rise of the log-magnitude spectrum, 10 ms hops)
// above a local median.
std::vector<double> detect_onsets(const Stereo& signal);

// Moves a tempo by octaves into [expected / sqrt 2, expected * sqrt 2).
double fold_tempo(double bpm, double expected_bpm);

// The densest 1-BPM window of the folded onset intervals (median of the intervals in it), in BPM;
// 0 when there are fewer than two onsets.
double tempo_from_onsets(const std::vector<double>& onset_seconds, double expected_bpm);

}  // namespace audiogen
