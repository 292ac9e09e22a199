// Stereo effects of the mix: reverb, chorus, side-chain ducking.
#pragma once

#include <vector>

#include "dsp.h"

namespace audiogen {

struct ReverbSettings {
  double room = 0.8;       // 0..1, decay length
  double damping = 0.4;    // 0..1, high-frequency loss
  double predelay = 0.02;  // seconds
  double width = 1.0;
};

// Freeverb-style reverb (parallel damped combs into series all-passes), fully wet, in place.
void apply_reverb(Stereo& signal, const ReverbSettings& settings);

// Two modulated delays, one per side, mixed under the dry signal: width and shimmer.
void apply_chorus(Stereo& signal, double depth);

// Pumps the signal down at each kick and lets it recover, as a side-chain compressor would.
void apply_ducking(Stereo& signal, const std::vector<double>& kick_times, double depth, double recovery);

void apply_highpass(Stereo& signal, double hz);
void apply_lowpass(Stereo& signal, double hz);

}  // namespace audiogen
