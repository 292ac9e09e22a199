// The checks every composed track passes before it joins the catalogue: tempo, loudness, peaks, silences,
// length, key, and distinct from every earlier track. A track that fails one is discarded and logged.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp.h"
#include "fingerprint.h"
#include "silence.h"

namespace audiogen {

// What the recipe promised.
struct PlannedTrack {
  double bpm = 0;
  bool has_beat = true;
  std::string key;  // "Gm", "Bb"
  double duration_seconds = 0;
};

enum class Gate { kDecode, kTempo, kLoudness, kPeak, kSilence, kDuration, kKey, kDistinct };
std::string_view gate_name(Gate gate);

inline constexpr double kTempoTolerance = 0.03;  // share of the planned BPM
inline constexpr double kTargetLufs = -16.0;
inline constexpr double kLoudnessToleranceLu = 1.0;
inline constexpr double kPeakCeilingDbfs = -1.0;  // decoded sample peak stays below
inline constexpr double kSilenceDbfs = -50.0;     // 10 ms windows whose sample peak is below are silent
inline constexpr double kMaxLeadingSilenceSeconds = 0.3;  // a fade-in's first moments
inline constexpr double kMaxInnerSilenceSeconds = 0.3;
inline constexpr double kMaxTrailingSilenceSeconds = 0.1;
inline constexpr double kDurationToleranceSeconds = 2.0;

struct GateMeasurements {
  double duration_seconds = 0;
  double tempo_bpm = 0;  // 0 for a track without a beat
  double loudness_lufs = 0;
  double peak_dbfs = 0;
  SilenceSpans silence;
  std::string key;                // detected
  double key_correlation = 0;     // of the detected key's profile
  double key_margin = 0;          // best agreeing key's correlation minus the best other's: > 0 passes
  double nearest_distance = 1.0;  // fingerprint distance to the closest earlier track
  int nearest_index = -1;         // its index in the earlier tracks, -1 when there were none
};

struct GateFailure {
  Gate gate;
  std::string reason;  // for the log: "tempo 101.9 BPM, expected 95 ±3 %"
};

struct GateReport {
  bool passed = false;
  std::vector<GateFailure> failures;  // one per failed gate
  GateMeasurements measured;
  Fingerprint fingerprint;  // kept with the track, to compare the next ones against
  bool failed(Gate gate) const;
};

// Decodes the MP3 and runs every gate; `earlier` holds the fingerprints of the tracks already kept.
GateReport check_track(std::span<const uint8_t> mp3, const PlannedTrack& planned,
                       std::span<const Fingerprint> earlier);
// The same gates on an already decoded signal (48 kHz stereo).
GateReport check_signal(const Stereo& decoded, const PlannedTrack& planned,
                        std::span<const Fingerprint> earlier);

}  // namespace audiogen
