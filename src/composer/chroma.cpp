#include "chroma.h"

#include <cmath>

#include "fft.h"

namespace audiogen {
namespace {

constexpr int kDecimation = 8;  // 48 kHz -> 6 kHz: the pitches that name chords lie far below 3 kHz
constexpr double kRate = static_cast<double>(kSampleRate) / kDecimation;
constexpr size_t kFrame = 4096;  // 1.46 Hz bins: a semitone apart at 55 Hz is 3.3 Hz
constexpr size_t kHop = 1024;
constexpr double kLowHz = 55.0, kHighHz = 2000.0;

std::vector<float> decimated_mono(const Stereo& signal) {
  // Eighth-order low-pass well below the new Nyquist frequency, then keep every eighth sample.
  Biquad stages[4] = {Biquad::lowpass(2400, 0.5098), Biquad::lowpass(2400, 0.6013),
                      Biquad::lowpass(2400, 0.9000), Biquad::lowpass(2400, 2.5629)};
  std::vector<float> out;
  out.reserve(signal.frames() / kDecimation + 1);
  for (size_t i = 0; i < signal.frames(); ++i) {
    double x = 0.5 * (static_cast<double>(signal.left[i]) + signal.right[i]);
    for (Biquad& stage : stages) x = stage.process(x);
    if (i % kDecimation == 0) out.push_back(static_cast<float>(x));
  }
  return out;
}

}  // namespace

Chromagram compute_chromagram(const Stereo& signal) {
  Chromagram gram;
  gram.hop_seconds = kHop / kRate;
  const std::vector<float> mono = decimated_mono(signal);
  if (mono.size() < kFrame) return gram;
  SpectrumAnalyser analyser(kFrame);
  std::vector<float> spectrum;
  const size_t low_bin = static_cast<size_t>(kLowHz * kFrame / kRate);
  const size_t high_bin = static_cast<size_t>(kHighHz * kFrame / kRate);
  std::vector<int> pitch_class_of(high_bin + 1, 0);
  for (size_t k = low_bin; k <= high_bin; ++k) {
    const double midi = 69.0 + 12.0 * std::log2(static_cast<double>(k) * kRate / kFrame / 440.0);
    pitch_class_of[k] = static_cast<int>(std::lround(midi)) % 12;
  }
  // Frames quieter than this (about -70 dBFS of spectral peak) carry no pitch.
  const float floor = 3e-4f * kFrame / 4;
  for (size_t start = 0; start + kFrame <= mono.size(); start += kHop) {
    analyser.magnitudes(mono.data() + start, spectrum);
    Chroma chroma{};
    double total = 0;
    for (size_t k = low_bin; k <= high_bin; ++k) {
      // Only spectral peaks count, so a partial's window leakage does not spill into its neighbours.
      if (spectrum[k] <= spectrum[k - 1] || spectrum[k] < spectrum[k + 1] || spectrum[k] < floor) continue;
      chroma[pitch_class_of[k]] += spectrum[k];
      total += spectrum[k];
    }
    if (total > 0) {
      for (float& c : chroma) c = static_cast<float>(c / total);
    }
    gram.frames.push_back(chroma);
  }
  return gram;
}

}  // namespace audiogen
