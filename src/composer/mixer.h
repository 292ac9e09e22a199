// A score is a set of parts (an instrument, its notes, its place in the mix); the mixer renders it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects.h"
#include "instrument.h"

namespace audiogen {

struct Part {
  std::string name = "";
  std::shared_ptr<const Instrument> instrument = nullptr;
  std::vector<Note> notes = {};
  double gain_db = 0;
  double pan = 0;
  double reverb_send = 0.15;  // 0..1
  double chorus = 0;          // 0..1
  double duck = 0;            // side-chain depth under the kick, 0..1
  double highpass_hz = 0;     // 0 = none
  double lowpass_hz = 0;      // 0 = none
  uint64_t seed = 1;          // for the instrument's noise
};

struct Score {
  double length_seconds = 0;
  std::vector<Part> parts;
  std::vector<double> kick_times;  // drives the ducking
  double duck_recovery = 0.12;     // seconds
  ReverbSettings reverb;
  double reverb_return_db = 0;
  double fade_in_seconds = 0.4;
  double fade_out_seconds = 2.5;
};

// Renders one part (before its gain and effects' sends) to stereo.
Stereo render_part(const Part& part, double length_seconds);

struct PartLevel {
  std::string name;
  double rms_db;  // after the part's gain, before the master
};

// Renders and mixes every part with its effects; the result is not yet normalised. With `levels`,
// reports each part's level in the mix (for balancing an arrangement).
Stereo mix(const Score& score, std::vector<PartLevel>* levels = nullptr);

}  // namespace audiogen
