// The key of decoded music: its pitch-class distribution correlated with the key profiles of the 24 major
// and minor keys.
#pragma once

#include <array>
#include <string>

#include "chroma.h"
#include "theory.h"

namespace audiogen {

struct KeyEstimate {
  Key key;                                // the best-correlated key
  std::array<double, 24> correlations{};  // -1..1: majors C..B, then minors C..B
  double correlation(const Key& of) const;
};

// Averages the chromagram's frames and picks the best-correlated key.
KeyEstimate detect_key(const Chromagram& chromagram);

// The key of the same signature in the other mode: Bb <-> Gm.
Key relative_key(const Key& key);

}  // namespace audiogen
