// Melodic instruments: electric piano, subtractive synth (pads, stabs, plucks, leads), plucked strings
// (nylon and steel guitar), basses and mallets.
#pragma once

#include "instrument.h"

namespace audiogen {

// Two-operator FM electric piano with a bell-like tine.
class ElectricPiano : public Instrument {
 public:
  explicit ElectricPiano(double brightness = 0.5, double tine = 0.3) : brightness_(brightness), tine_(tine) {}
  double release_seconds(const Note&) const override { return 0.35; }
  void render(const Note& note, std::span<float> out, Rng& rng) const override;

 private:
  double brightness_;
  double tine_;
};

// Detuned saw oscillators through a resonant low-pass with its own envelope.
struct SubtractiveParams {
  int oscillators = 3;
  double detune_cents = 12;
  double sub_level = 0.3;     // sine one octave below
  double cutoff_hz = 1200;    // at velocity 1, before the envelope
  double key_tracking = 0.5;  // how much the cutoff follows the pitch
  double resonance = 0.9;     // filter Q
  double env_amount_hz = 0;   // cutoff added at the envelope's peak
  double env_decay = 0.3;     // seconds
  double attack = 0.01;
  double decay = 0.3;
  double sustain = 1.0;  // level, 0..1
  double release = 0.3;
  double vibrato_hz = 0;
  double vibrato_cents = 0;
  double noise = 0;  // breath
};

class Subtractive : public Instrument {
 public:
  explicit Subtractive(SubtractiveParams params) : p_(params) {}
  double release_seconds(const Note&) const override { return p_.release * 4.0; }
  void render(const Note& note, std::span<float> out, Rng& rng) const override;

 private:
  SubtractiveParams p_;
};

// Karplus-Strong string: nylon (dark, soft body) or steel (bright).
class PluckedString : public Instrument {
 public:
  PluckedString(double brightness, double sustain_seconds, double body_db)
      : brightness_(brightness), sustain_(sustain_seconds), body_db_(body_db) {}
  double release_seconds(const Note&) const override { return 0.25; }
  void render(const Note& note, std::span<float> out, Rng& rng) const override;

 private:
  double brightness_;
  double sustain_;
  double body_db_;
};

enum class BassKind { kUpright, kFingered, kSub, kSynth };

class Bass : public Instrument {
 public:
  explicit Bass(BassKind kind, double brightness = 0.5) : kind_(kind), brightness_(brightness) {}
  double release_seconds(const Note&) const override { return 0.12; }
  void render(const Note& note, std::span<float> out, Rng& rng) const override;

 private:
  BassKind kind_;
  double brightness_;
};

enum class MalletKind { kVibraphone, kBell, kMarimba };

class Mallet : public Instrument {
 public:
  explicit Mallet(MalletKind kind) : kind_(kind) {}
  double release_seconds(const Note&) const override { return kind_ == MalletKind::kBell ? 4.0 : 1.2; }
  void render(const Note& note, std::span<float> out, Rng& rng) const override;

 private:
  MalletKind kind_;
};

}  // namespace audiogen
