#include "silence.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

SilenceReport measure_silence(const Stereo& signal, double threshold_db) {
  const float threshold = db_to_gain(threshold_db);
  const size_t n = signal.frames();
  auto loud = [&](size_t i) {
    return std::fabs(signal.left[i]) > threshold || std::fabs(signal.right[i]) > threshold;
  };
  SilenceReport report;
  size_t first = 0;
  while (first < n && !loud(first)) ++first;
  if (first == n) {
    report.leading_seconds = report.trailing_seconds = static_cast<double>(n) / kSampleRate;
    return report;
  }
  size_t last = n - 1;
  while (!loud(last)) --last;
  size_t longest = 0, run = 0;
  for (size_t i = first; i <= last; ++i) {
    run = loud(i) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  report.leading_seconds = static_cast<double>(first) / kSampleRate;
  report.trailing_seconds = static_cast<double>(n - 1 - last) / kSampleRate;
  report.longest_inner_seconds = static_cast<double>(longest) / kSampleRate;
  return report;
}

void fade_to_end(Stereo& signal, double seconds, double depth_db, double close_seconds) {
  const size_t n = signal.frames();
  const size_t fade = std::min(n, seconds_to_samples(seconds));
  const size_t close = std::min(fade, seconds_to_samples(close_seconds));
  for (size_t k = 0; k < fade; ++k) {
    const size_t i = n - fade + k;
    const double progress = static_cast<double>(k) / static_cast<double>(fade);
    double g = std::pow(10.0, -depth_db * progress / 20.0);
    const size_t left = n - i;  // samples to the end, 1 for the last
    if (left <= close) {
      g *=
          0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left - 1) / static_cast<double>(close));
    }
    signal.left[i] *= static_cast<float>(g);
    signal.right[i] *= static_cast<float>(g);
  }
}

void trim_trailing_silence(Stereo& signal, double keep_seconds, double threshold_db) {
  const SilenceReport report = measure_silence(signal, threshold_db);
  if (report.trailing_seconds <= keep_seconds) return;
  const size_t cut = seconds_to_samples(report.trailing_seconds - keep_seconds);
  const size_t frames = signal.frames() > cut ? signal.frames() - cut : 0;
  signal.left.resize(frames);
  signal.right.resize(frames);
  const size_t close = std::min(frames, seconds_to_samples(0.02));
  for (size_t k = 0; k < close; ++k) {
    const size_t i = frames - 1 - k;
    const float g = static_cast<float>(
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / static_cast<double>(close)));
    signal.left[i] *= g;
    signal.right[i] *= g;
  }
}

}  // namespace audiogen
