/*
 * Finds the key of a chromagram by summing its frames into one weight per pitch class, correlating
 * that sum with a major and a minor profile at each of the twelve tonics, and keeping every score
 * beside the winner.
 */
#include "key_detection.h"

#include <cmath>
#include <numeric>

namespace audiogen {
namespace {

// Temperley's key profiles, tonic first. Krumhansl and Kessler's ratings read the catalogue's jazz in Bb as
// D minor (its rootless voicings stress D, F and A) and its electronic piece in A minor as G.
constexpr double kMajorProfile[12] = {5.0, 2.0, 3.5, 2.0, 4.5, 4.0, 2.0, 4.5, 2.0, 3.5, 1.5, 4.0};
constexpr double kMinorProfile[12] = {5.0, 2.0, 3.5, 4.5, 2.0, 4.0, 2.0, 4.5, 3.5, 2.0, 1.5, 4.0};

double profile_correlation(const double* profile, int tonic, const std::array<double, 12>& chroma) {
  const double profile_mean = std::accumulate(profile, profile + 12, 0.0) / 12;
  const double chroma_mean = std::accumulate(chroma.begin(), chroma.end(), 0.0) / 12;
  double product = 0, profile_energy = 0, chroma_energy = 0;
  for (int pc = 0; pc < 12; ++pc) {
    // Rotates the profile so that its entry 0 falls on the tonic: for tonic 7, pitch class 2 reads
    // entry (2 - 7 + 12) % 12 = 7, the fifth.
    const double p = profile[(pc - tonic + 12) % 12] - profile_mean;
    const double c = chroma[pc] - chroma_mean;
    product += p * c, profile_energy += p * p, chroma_energy += c * c;
  }
  return profile_energy > 0 && chroma_energy > 0 ? product / std::sqrt(profile_energy * chroma_energy) : 0.0;
}

}  // namespace

double KeyEstimate::correlation(const Key& of) const {
  // Negative tonics wrap too: minor with tonic -2 reads 12 + 10 = 22.
  return correlations[static_cast<size_t>((of.minor ? 12 : 0) + ((of.tonic % 12) + 12) % 12)];
}

KeyEstimate detect_key(const Chromagram& chromagram) {
  std::array<double, 12> total{};
  for (const Chroma& frame : chromagram.frames) {
    for (int pc = 0; pc < 12; ++pc) total[pc] += frame[pc];
  }
  KeyEstimate estimate;
  // Lower than a correlation can be, so the first candidate is taken. Ties keep the earlier key;
  // silence scores 0 throughout and gives C major.
  double best = -2;
  for (int minor = 0; minor < 2; ++minor) {
    for (int tonic = 0; tonic < 12; ++tonic) {
      const double r = profile_correlation(minor ? kMinorProfile : kMajorProfile, tonic, total);
      estimate.correlations[static_cast<size_t>(minor * 12 + tonic)] = r;
      if (r > best) best = r, estimate.key = Key{.tonic = tonic, .minor = minor == 1};
    }
  }
  return estimate;
}

// From Bb major, (10 + 9) % 12 = 7 is G minor; back again, (7 + 3) % 12 = 10.
Key relative_key(const Key& key) {
  return key.minor ? Key{.tonic = (key.tonic + 3) % 12, .minor = false}
                   : Key{.tonic = (key.tonic + 9) % 12, .minor = true};
}

}  // namespace audiogen
