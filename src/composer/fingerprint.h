// A compact fingerprint of a piece of music, to tell a new composition from every earlier one: its
// pitch-class profile second by second (harmony and melody over time, indifferent to level, encoding and
// small shifts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chroma.h"

namespace audiogen {

struct Fingerprint {
  // One pitch-class profile per second, twelve bytes scaled so the strongest class is 255; all zero where
  // the music is silent.
  std::vector<uint8_t> chroma_per_second;
  size_t seconds() const { return chroma_per_second.size() / 12; }
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint make_fingerprint(const Chromagram& chromagram);

// Text for a JSON manifest ("c1:" and base64), and back; nullopt for text that is not a fingerprint.
std::string fingerprint_to_text(const Fingerprint& fingerprint);
std::optional<Fingerprint> fingerprint_from_text(std::string_view text);

// Mean cosine distance (0 = same profile every second, 1 = nothing in common) between the two sequences,
// at the best alignment within a few seconds; 1 when they share too little to compare.
double fingerprint_distance(const Fingerprint& a, const Fingerprint& b);

// Below this distance two tracks are the same music (re-encoded, louder or softer, shifted a little).
inline constexpr double kSameMusicDistance = 0.05;

}  // namespace audiogen
