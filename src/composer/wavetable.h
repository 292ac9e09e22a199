// Table sine: the synthesiser calls sine hundreds of millions of times per catalogue, and a 4096-point
// table with linear interpolation is accurate to about -120 dB.
#pragma once

#include <array>
#include <cmath>

#include "dsp.h"

namespace audiogen {

class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // `cycles` is the phase in turns (1.0 = 2π); any real value.
  float operator()(double cycles) const {
    const double pos = (cycles - std::floor(cycles)) * kSize;
    const int i = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i);
    return table_[i] + frac * (table_[i + 1] - table_[i]);
  }

 private:
  std::array<float, kSize + 1> table_{};
};

inline float sine(double cycles) {
  static const SineTable table;
  return table(cycles);
}

}  // namespace audiogen
