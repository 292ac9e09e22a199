#include "master.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "loudness.h"

namespace audiogen {

void limit(Stereo& signal, double ceiling, double lookahead_seconds, double release_seconds) {
  const size_t n = signal.frames();
  if (n == 0) return;
  const size_t ahead = std::max<size_t>(1, seconds_to_samples(lookahead_seconds));
  std::vector<float> wanted(n);
  for (size_t i = 0; i < n; ++i) {
    const float peak = std::max(std::fabs(signal.left[i]), std::fabs(signal.right[i]));
    wanted[i] = peak > ceiling ? static_cast<float>(ceiling / peak) : 1.0f;
  }
  // held[i] = min(wanted[i .. i+ahead]): a sliding minimum with a monotonic queue.
  std::vector<float> held(n);
  std::deque<size_t> queue;
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    while (next < n && next <= i + ahead) {
      while (!queue.empty() && wanted[queue.back()] >= wanted[next]) queue.pop_back();
      queue.push_back(next++);
    }
    while (queue.front() < i) queue.pop_front();
    held[i] = wanted[queue.front()];
  }
  // Averaging the held minimum over the look-ahead turns steps into ramps that still reach each
  // peak's gain by the time the peak arrives; the release then recovers slowly.
  const float release = static_cast<float>(std::exp(-1.0 / (release_seconds * kSampleRate)));
  double window = 0;
  float gain = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    window += held[i];
    if (i >= ahead) window -= held[i - ahead];
    const size_t missing = i + 1 < ahead ? ahead - i - 1 : 0;  // before the start counts as no reduction
    const float target =
        static_cast<float>((window + static_cast<double>(missing)) / static_cast<double>(ahead));
    gain = target < gain ? target : target + (gain - target) * release;
    signal.left[i] *= gain;
    signal.right[i] *= gain;
  }
  // Safety net against rounding: nothing may exceed the ceiling.
  const float hard = static_cast<float>(ceiling);
  for (size_t i = 0; i < n; ++i) {
    signal.left[i] = std::clamp(signal.left[i], -hard, hard);
    signal.right[i] = std::clamp(signal.right[i], -hard, hard);
  }
}

void apply_fades(Stereo& signal, double in_seconds, double out_seconds) {
  const size_t n = signal.frames();
  const size_t fade_in = std::min(n, seconds_to_samples(in_seconds));
  const size_t fade_out = std::min(n, seconds_to_samples(out_seconds));
  for (size_t i = 0; i < fade_in; ++i) {
    const float g = static_cast<float>(
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade_in)));
    signal.left[i] *= g;
    signal.right[i] *= g;
  }
  for (size_t k = 0; k < fade_out; ++k) {
    const size_t i = n - 1 - k;
    const float g = static_cast<float>(
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / static_cast<double>(fade_out)));
    signal.left[i] *= g;
    signal.right[i] *= g;
  }
}

double master(Stereo& signal, const MasterSettings& settings) {
  apply_fades(signal, settings.fade_in_seconds, settings.fade_out_seconds);
  const double ceiling = db_to_gain(settings.ceiling_db);
  double loudness = integrated_loudness(signal);
  // Limiting lowers the loudness a little; a few passes converge well inside 0.1 LU.
  for (int pass = 0; pass < 4; ++pass) {
    const double correction = settings.target_lufs - loudness;
    if (std::fabs(correction) < 0.05) break;
    const float gain = db_to_gain(correction);
    for (size_t i = 0; i < signal.frames(); ++i) {
      signal.left[i] *= gain;
      signal.right[i] *= gain;
    }
    limit(signal, ceiling);
    loudness = integrated_loudness(signal);
  }
  return loudness;
}

}  // namespace audiogen
