// Signal-processing building blocks shared by the instruments and the mixer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace audiogen {

inline constexpr int kSampleRate = 48000;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double midi_to_hz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
inline float db_to_gain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }
inline double gain_to_db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }
inline size_t seconds_to_samples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<size_t>(std::llround(seconds * kSampleRate));
}

// Small, fast and fully specified random generator (xorshift64*), so that a seed gives the same
// music on every machine and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  double range(double low, double high) { return low + (high - low) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }
  bool chance(double p) { return uniform() < p; }
  float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

 private:
  uint64_t state_;
};

// Second-order filter in transposed direct form II, coefficients after the Audio EQ Cookbook.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q);
  static Biquad highpass(double hz, double q);
  static Biquad bandpass(double hz, double q);
  static Biquad peak(double hz, double q, double gain_db);
  static Biquad raw(double b0, double b1, double b2, double a1, double a2);

  float process(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }
  double process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  // Changes the coefficients and keeps the state, for swept filters.
  void retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// One-pole low-pass, cheap enough to use per voice.
class OnePole {
 public:
  OnePole() = default;
  explicit OnePole(double hz) { set(hz); }
  void set(double hz) { coef_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate)); }
  float process(float x) { return state_ += coef_ * (x - state_); }

 private:
  float coef_ = 1.0f;
  float state_ = 0.0f;
};

// Band-limited sawtooth (PolyBLEP); phase in [0, 1), increment = hz / rate.
inline double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
inline double saw(double phase, double dt) { return 2.0 * phase - 1.0 - poly_blep(phase, dt); }
inline double wrap(double phase) { return phase - std::floor(phase); }

// Stereo signal as two equal-length channels.
struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
  Stereo() = default;
  explicit Stereo(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t frames() const { return left.size(); }
};

// Equal-power pan: -1 is hard left, +1 hard right.
inline void pan_gains(double pan, float& left, float& right) {
  const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
  left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
  right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
}

}  // namespace audiogen
