/*
 * Measures a stereo signal's gated loudness and its highest sample. Loudness is computed by
 * filtering each channel, averaging the summed power over overlapping blocks, then averaging the
 * blocks that pass two successive gates.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiogen {
namespace {

// K-weighting at 48 kHz: a high shelf (head effect) followed by the RLB high-pass, coefficients as
// published with the recommendation.
std::vector<double> k_weighted_power(const std::vector<float>& x) {
  // The filters carry state from sample to sample, so each call builds its own pair and the
  // channels never mix.
  Biquad shelf =
      Biquad::raw(1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585);
  Biquad rlb = Biquad::raw(1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
  std::vector<double> power(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double y = rlb.process(shelf.process(static_cast<double>(x[i])));
    power[i] = y * y;
  }
  return power;
}

// The floor keeps the logarithm finite: pure silence gives about -200.7.
double to_lufs(double mean_power) { return -0.691 + 10.0 * std::log10(std::max(mean_power, 1e-20)); }

}  // namespace

double integrated_loudness(const Stereo& signal) {
  const auto left = k_weighted_power(signal.left);
  const auto right = k_weighted_power(signal.right);
  const size_t block = seconds_to_samples(0.4);
  // At 48 kHz a block is 19200 samples and starts every 4800, a 75 % overlap. An incomplete block
  // at the end is left out.
  const size_t hop = block / 4;
  if (signal.frames() < block) return -70.0;
  // Prefix sums make each block's mean O(1).
  std::vector<double> prefix(signal.frames() + 1, 0.0);
  for (size_t i = 0; i < signal.frames(); ++i) prefix[i + 1] = prefix[i] + left[i] + right[i];
  std::vector<double> blocks;
  for (size_t start = 0; start + block <= signal.frames(); start += hop) {
    blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
  }
  auto gated_mean = [&](double threshold_lufs) {
    double sum = 0;
    size_t count = 0;
    for (double p : blocks) {
      if (to_lufs(p) > threshold_lufs) sum += p, ++count;
    }
    return count ? sum / static_cast<double>(count) : 0.0;
  };
  const double absolute = gated_mean(-70.0);
  if (absolute <= 0) return -70.0;
  // Blocks averaging -20 after the first gate put the second at -30, so a passage at -35 no longer
  // counts. The averages are taken on power, not on decibels.
  const double relative = to_lufs(absolute) - 10.0;
  return to_lufs(gated_mean(relative));
}

double sample_peak(const Stereo& signal) {
  float peak = 0;
  for (size_t i = 0; i < signal.frames(); ++i) {
    peak = std::max({peak, std::fabs(signal.left[i]), std::fabs(signal.right[i])});
  }
  return peak;
}

}  // namespace audiogen
