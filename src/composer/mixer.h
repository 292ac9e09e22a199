// A score is a set of parts (an instrument, its notes, its place in the mix); the mixer renders it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects.h"
#include "instrument.h"

namespace audiogen {

// Thrown out of a rendering between two notes once the calling thread's stop check (see ScopedStopCheck)
// says to give up: a background composition then ends within a fraction of a second.
struct RenderStopped : std::exception {
  const char* what() const noexcept override { return "rendering stopped"; }
};

// While alive, renderings on this thread ask `stop` between notes and throw RenderStopped when it answers
// true. Without one, nothing is asked.
class ScopedStopCheck {
 public:
  explicit ScopedStopCheck(std::function<bool()> stop);
  ~ScopedStopCheck();
  ScopedStopCheck(const ScopedStopCheck&) = delete;
  ScopedStopCheck& operator=(const ScopedStopCheck&) = delete;

 private:
  std::function<bool()> stop_;
  const std::function<bool()>* previous_;
};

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
