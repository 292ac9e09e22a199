#include "onset_tempo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fft.h"

namespace audiogen {
namespace {

// Analysed at 24 kHz: 21 ms frames, 10 ms hops.
constexpr size_t kDecimation = 2;
constexpr size_t kFrame = 512;
constexpr size_t kHop = 240;
constexpr double kRate = static_cast<double>(kSampleRate) / kDecimation;
constexpr double kMaxPairSeconds = 2.5;  // long enough for a bar at slow tempos, short enough that a
                                         // swung subdivision does not outvote the beat
constexpr double kMinIntervalSeconds = 0.1;

std::vector<float> spectral_flux(const Stereo& signal) {
  // Mono at half the rate: the mean of each pair of frames is low-pass enough for onsets.
  std::vector<float> mono(signal.frames() / kDecimation);
  for (size_t i = 0; i < mono.size(); ++i) {
    const size_t j = i * kDecimation;
    mono[i] = 0.25f * (signal.left[j] + signal.right[j] + signal.left[j + 1] + signal.right[j + 1]);
  }
  SpectrumAnalyser analyser(kFrame);
  std::vector<float> spectrum, previous;
  std::vector<float> flux;
  if (mono.size() < kFrame) return flux;
  flux.reserve(mono.size() / kHop + 1);
  for (size_t start = 0; start + kFrame <= mono.size(); start += kHop) {
    analyser.magnitudes(mono.data() + start, spectrum);
    // Log compression evens out loud and soft instruments.
    for (float& m : spectrum) m = std::log(1.0f + 1000.0f * m);
    float rise = 0;
    if (!previous.empty()) {
      for (size_t k = 1; k < spectrum.size(); ++k) rise += std::max(0.0f, spectrum[k] - previous[k]);
    }
    flux.push_back(rise);
    previous.swap(spectrum);
  }
  return flux;
}

}  // namespace

std::vector<double> detect_onsets(const Stereo& signal) {
  const std::vector<float> flux = spectral_flux(signal);
  std::vector<double> onsets;
  const int n = static_cast<int>(flux.size());
  if (n < 3) return onsets;
  // Threshold: the median of the surrounding 0.2 s plus a share of the track's typical flux.
  std::vector<float> sorted(flux);
  std::nth_element(sorted.begin(), sorted.begin() + n * 9 / 10, sorted.end());
  // 0.4 keeps the beats and drops the soft swung offbeats, whose intervals (1.4, 2.8 beats) would otherwise
  // gather into a false tempo at the bottom of the octave.
  const float delta = 0.4f * sorted[n * 9 / 10];
  constexpr int kMedianHalf = 10;
  constexpr int kPeakHalf = 3;
  std::vector<float> window;
  double last = -1;
  for (int t = 1; t + 1 < n; ++t) {
    bool peak = true;
    for (int j = std::max(0, t - kPeakHalf); j <= std::min(n - 1, t + kPeakHalf) && peak; ++j) {
      if (flux[j] > flux[t] || (flux[j] == flux[t] && j < t)) peak = false;
    }
    if (!peak) continue;
    window.assign(flux.begin() + std::max(0, t - kMedianHalf),
                  flux.begin() + std::min(n, t + kMedianHalf + 1));
    std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
    if (flux[t] <= window[window.size() / 2] + delta) continue;
    // Parabolic interpolation places the peak between hops.
    const double a = flux[t - 1], b = flux[t], c = flux[t + 1];
    const double denominator = a - 2 * b + c;
    const double offset = denominator != 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
    const double time = ((t + offset) * kHop + kFrame / 2.0) / kRate;
    if (time - last < 0.03) continue;
    onsets.push_back(time);
    last = time;
  }
  return onsets;
}

double fold_tempo(double bpm, double expected_bpm) {
  if (bpm <= 0 || expected_bpm <= 0) return bpm;
  while (bpm < expected_bpm / std::numbers::sqrt2) bpm *= 2;
  while (bpm >= expected_bpm * std::numbers::sqrt2) bpm /= 2;
  return bpm;
}

double tempo_from_onsets(const std::vector<double>& onset_seconds, double expected_bpm) {
  std::vector<double> folded;
  for (size_t i = 0; i < onset_seconds.size(); ++i) {
    for (size_t j = i + 1; j < onset_seconds.size(); ++j) {
      const double interval = onset_seconds[j] - onset_seconds[i];
      if (interval > kMaxPairSeconds) break;
      if (interval > kMinIntervalSeconds) folded.push_back(fold_tempo(60.0 / interval, expected_bpm));
    }
  }
  if (folded.empty()) return 0;
  std::sort(folded.begin(), folded.end());
  // Slide a 1-BPM window over candidates 0.1 BPM apart; two pointers keep it linear.
  const double low = expected_bpm / std::numbers::sqrt2, high = expected_bpm * std::numbers::sqrt2;
  size_t best_count = 0;
  double best = expected_bpm;
  size_t begin = 0, end = 0;
  for (double candidate = low; candidate < high; candidate += 0.1) {
    while (begin < folded.size() && folded[begin] < candidate - 0.5) ++begin;
    while (end < folded.size() && folded[end] <= candidate + 0.5) ++end;
    if (end - begin > best_count) best_count = end - begin, best = candidate;
  }
  std::vector<double> inside;
  for (double bpm : folded) {
    if (std::abs(bpm - best) <= 0.5) inside.push_back(bpm);
  }
  std::nth_element(inside.begin(), inside.begin() + inside.size() / 2, inside.end());
  return inside[inside.size() / 2];
}

}  // namespace audiogen
