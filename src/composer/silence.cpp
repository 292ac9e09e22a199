/*
 * Finds the first and last loud frames of a stereo signal and the longest quiet stretch between
 * them, and fades or trims a piece's ends. Both trims start from the same measurement and remove
 * what it reports beyond the part to keep. A frame is loud when either channel exceeds the level.
 */
#include "silence.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiogen {

SilenceSpans measure_silence(const Stereo& signal, double threshold_dbfs, double window_seconds) {
  const float level = db_to_gain(threshold_dbfs);
  const size_t frames = signal.frames();
  auto loud = [&](size_t i) {
    return std::fabs(signal.left[i]) > level || std::fabs(signal.right[i]) > level;
  };
  SilenceSpans spans;
  size_t first = 0;
  while (first < frames && !loud(first)) ++first;
  // An empty signal also leaves here, so frames - 1 below cannot wrap round and the backward
  // search is sure to meet a loud sample.
  if (first == frames) {
    spans.leading_seconds = static_cast<double>(frames) / kSampleRate;
    return spans;
  }
  size_t last = frames - 1;
  while (!loud(last)) --last;
  spans.leading_seconds = static_cast<double>(first) / kSampleRate;
  spans.trailing_seconds = static_cast<double>(frames - 1 - last) / kSampleRate;

  // At least one sample, or the loop over the windows would never advance.
  const size_t window = std::max<size_t>(1, seconds_to_samples(window_seconds));
  size_t run_start = 0, run_end = 0, longest = 0, longest_start = 0;
  bool in_run = false;
  // A run of silent windows, widened to the loud samples on either side.
  auto close_run = [&] {
    while (run_start > first && !loud(run_start - 1)) --run_start;
    while (run_end <= last && !loud(run_end)) ++run_end;
    // Strictly longer, so the earliest of equal runs wins. With windows of 10, first at 0 and
    // silence in samples 18..42, windows 20..29 and 30..39 are silent; the run 20..40 widens to
    // 18..43, end exclusive, and counts 25 samples.
    if (run_end - run_start > longest) longest = run_end - run_start, longest_start = run_start;
    in_run = false;
  };
  for (size_t start = first; start <= last; start += window) {
    const size_t end = std::min(start + window, last + 1);
    bool silent = true;
    for (size_t i = start; i < end && silent; ++i) silent = !loud(i);
    if (silent) {
      if (!in_run) run_start = start, in_run = true;
      run_end = end;
    } else if (in_run) {
      close_run();
    }
  }
  if (in_run) close_run();
  spans.longest_inner_seconds = static_cast<double>(longest) / kSampleRate;
  spans.longest_inner_at_seconds = static_cast<double>(longest_start) / kSampleRate;
  return spans;
}

void fade_to_end(Stereo& signal, double seconds, double depth_db, double close_seconds) {
  const size_t n = signal.frames();
  const size_t fade = std::min(n, seconds_to_samples(seconds));
  const size_t close = std::min(fade, seconds_to_samples(close_seconds));
  for (size_t k = 0; k < fade; ++k) {
    const size_t i = n - fade + k;
    const double progress = static_cast<double>(k) / static_cast<double>(fade);
    // Halfway through a 24 dB fade the level is down 12 dB, a gain of about 0.25.
    double g = std::pow(10.0, -depth_db * progress / 20.0);
    const size_t left = n - i;  // samples to the end, 1 for the last
    // The decibel fall alone never reaches zero; this factor does, because at left = 1 the cosine
    // is 1 and the last sample becomes 0.
    if (left <= close) {
      g *=
          0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left - 1) / static_cast<double>(close));
    }
    signal.left[i] *= static_cast<float>(g);
    signal.right[i] *= static_cast<float>(g);
  }
}

void trim_leading_silence(Stereo& signal, double keep_seconds, double threshold_db) {
  const SilenceSpans spans = measure_silence(signal, threshold_db);
  // The second test leaves an all-silent signal whole, since it has no first sound to start on.
  if (spans.leading_seconds <= keep_seconds ||
      spans.leading_seconds >= static_cast<double>(signal.frames()) / kSampleRate) {
    return;
  }
  const auto cut = static_cast<std::ptrdiff_t>(seconds_to_samples(spans.leading_seconds - keep_seconds));
  signal.left.erase(signal.left.begin(), signal.left.begin() + cut);
  signal.right.erase(signal.right.begin(), signal.right.begin() + cut);
}

void trim_trailing_silence(Stereo& signal, double keep_seconds, double threshold_db) {
  const SilenceSpans report = measure_silence(signal, threshold_db);
  if (report.trailing_seconds <= keep_seconds) return;
  const size_t cut = seconds_to_samples(report.trailing_seconds - keep_seconds);
  const size_t frames = signal.frames() > cut ? signal.frames() - cut : 0;
  signal.left.resize(frames);
  signal.right.resize(frames);
  // The cut can land on a nonzero sample, so the fade runs backwards from the new end, where k = 0
  // gives gain 0.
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
