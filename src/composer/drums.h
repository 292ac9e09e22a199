// Synthesised drum kit. A drum note's pitch names the piece; its length matters only for sweeps and
// open hats.
#pragma once

#include "instrument.h"

namespace audiogen {

enum class Drum {
  kKick = 36,
  kRim = 37,
  kSnare = 38,
  kClap = 39,
  kClosedHat = 42,
  kShaker = 44,
  kOpenHat = 46,
  kLowTom = 45,
  kHighTom = 48,
  kCrash = 49,
  kRide = 51,
  kBrushTap = 60,
  kBrushSweep = 61,
  kConga = 62,
};

enum class KitStyle {
  kBrushes,     // jazz and lounge: feathered kick, brushes, ride
  kAcoustic,    // soft acoustic kit: bossa, chill, pop
  kElectronic,  // four-on-the-floor machine kit
};

class DrumKit : public Instrument {
 public:
  explicit DrumKit(KitStyle style, double brightness = 0.5) : style_(style), brightness_(brightness) {}
  double release_seconds(const Note& note) const override;
  void render(const Note& note, std::span<float> out, Rng& rng) const override;
  KitStyle style() const { return style_; }
  double brightness() const { return brightness_; }

 private:
  KitStyle style_;
  double brightness_;
};

inline double drum_pitch(Drum d) { return static_cast<double>(static_cast<int>(d)); }

}  // namespace audiogen
