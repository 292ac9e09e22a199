#include "silence.h"

#include <cmath>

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
  if (first == frames) {
    spans.leading_seconds = static_cast<double>(frames) / kSampleRate;
    return spans;
  }
  size_t last = frames - 1;
  while (!loud(last)) --last;
  spans.leading_seconds = static_cast<double>(first) / kSampleRate;
  spans.trailing_seconds = static_cast<double>(frames - 1 - last) / kSampleRate;

  const size_t window = std::max<size_t>(1, seconds_to_samples(window_seconds));
  size_t run_start = 0, run_end = 0, longest = 0, longest_start = 0;
  bool in_run = false;
  // A run of silent windows, widened to the loud samples on either side.
  auto close_run = [&] {
    while (run_start > first && !loud(run_start - 1)) --run_start;
    while (run_end <= last && !loud(run_end)) ++run_end;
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

}  // namespace audiogen
