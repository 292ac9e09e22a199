/*
 * Works out the coefficients of the second-order filters. Each design divides through by a0,
 * because Biquad::process has no such term, and raw returns a filter with empty state.
 */
#include "dsp.h"

namespace audiogen {
namespace {

struct Omega {
  double cos_w;
  double alpha;
};
Omega omega(double hz, double q) {
  // The clamp keeps the angle strictly between 0 and pi, so alpha stays positive for a positive q.
  // A request for 30000 Hz is treated as 23520 Hz.
  const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.49) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::raw(double b0, double b1, double b2, double a1, double a2) {
  Biquad f;
  f.b0_ = b0, f.b1_ = b1, f.b2_ = b2, f.a1_ = a1, f.a2_ = a2;
  return f;
}

Biquad Biquad::lowpass(double hz, double q) {
  const auto [c, a] = omega(hz, q);
  const double a0 = 1.0 + a;
  return raw((1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - a) / a0);
}

Biquad Biquad::highpass(double hz, double q) {
  const auto [c, a] = omega(hz, q);
  const double a0 = 1.0 + a;
  return raw((1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - a) / a0);
}

Biquad Biquad::bandpass(double hz, double q) {
  const auto [c, a] = omega(hz, q);
  const double a0 = 1.0 + a;
  return raw(a / a0, 0.0, -a / a0, -2.0 * c / a0, (1.0 - a) / a0);
}

Biquad Biquad::peak(double hz, double q, double gain_db) {
  const auto [c, a] = omega(hz, q);
  // Dividing by 40 gives the square root of the gain, which applies twice at the centre: 6 dB
  // gives 1.41, and 1.41 squared is about 2.
  const double amp = std::pow(10.0, gain_db / 40.0);
  const double a0 = 1.0 + a / amp;
  return raw((1.0 + a * amp) / a0, -2.0 * c / a0, (1.0 - a * amp) / a0, -2.0 * c / a0, (1.0 - a / amp) / a0);
}

}  // namespace audiogen
