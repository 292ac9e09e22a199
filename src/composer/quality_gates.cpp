/*
 * Measures a finished track and compares it with its plan and with the tracks kept before.
 * check_track decodes the MP3 and hands the signal to check_signal, which fills one report: each
 * gate stores its measurement and adds a failure with a readable reason if it is out of bounds. A
 * failure does not stop the later gates, so the log shows everything wrong at once. The track
 * passes when the list of failures is empty.
 */
#include "quality_gates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "chroma.h"
#include "key_detection.h"
#include "key_names.h"
#include "loudness.h"
#include "mp3_decoder.h"
#include "onset_tempo.h"

namespace audiogen {
namespace {

// The text is cut at 255 characters, so strings of open length are joined outside. Arguments go
// through C varargs: pass c_str(), not a std::string.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// The detected key may be the planned one or its relative: the same scale with the other tonic (synthetic
// jazz in Bb reads as G minor: its ii-V turns and minor sixth chords weigh on G).
bool key_agrees(const Key& planned, const Key& detected) {
  const bool same = planned.tonic == detected.tonic && planned.minor == detected.minor;
  const Key relative = relative_key(planned);
  return same || (relative.tonic == detected.tonic && relative.minor == detected.minor);
}

}  // namespace

std::string_view gate_name(Gate gate) {
  switch (gate) {
    case Gate::kDecode:
      return "decode";
    case Gate::kTempo:
      return "tempo";
    case Gate::kLoudness:
      return "loudness";
    case Gate::kPeak:
      return "peak";
    case Gate::kSilence:
      return "silence";
    case Gate::kDuration:
      return "duration";
    case Gate::kKey:
      return "key";
    case Gate::kDistinct:
      return "distinct";
  }
  return "?";
}

// False also for a gate that never ran: after a decoding failure the report holds that failure
// alone.
bool GateReport::failed(Gate gate) const {
  for (const GateFailure& f : failures) {
    if (f.gate == gate) return true;
  }
  return false;
}

GateReport check_track(std::span<const uint8_t> mp3, const PlannedTrack& planned,
                       std::span<const Fingerprint> earlier) {
  Stereo decoded;
  try {
    decoded = decode_mp3(mp3);
  } catch (const std::exception& e) {
    // With no signal there is nothing to measure, so the report keeps its default measurements and
    // fingerprint, and passed stays false.
    GateReport report;
    report.failures.push_back({Gate::kDecode, std::string("cannot decode: ") + e.what()});
    return report;
  }
  return check_signal(decoded, planned, earlier);
}

GateReport check_signal(const Stereo& decoded, const PlannedTrack& planned,
                        std::span<const Fingerprint> earlier) {
  GateReport report;
  GateMeasurements& m = report.measured;
  auto fail = [&](Gate gate, std::string reason) { report.failures.push_back({gate, std::move(reason)}); };

  m.duration_seconds = static_cast<double>(decoded.frames()) / kSampleRate;
  if (std::abs(m.duration_seconds - planned.duration_seconds) > kDurationToleranceSeconds) {
    fail(Gate::kDuration, format("duration %.2f s, expected %.1f ±%.0f s", m.duration_seconds,
                                 planned.duration_seconds, kDurationToleranceSeconds));
  }

  if (planned.has_beat) {
    // The measured tempo is folded into the octave around the plan, so a reading at half or double
    // time does not fail. With 95 BPM planned the tolerance is 2.85, so 97.8 passes and 97.9
    // fails. When no usable onset intervals are found the tempo is 0, which fails for a positive
    // planned tempo.
    m.tempo_bpm = tempo_from_onsets(detect_onsets(decoded), planned.bpm);
    if (std::abs(m.tempo_bpm - planned.bpm) > kTempoTolerance * planned.bpm) {
      fail(Gate::kTempo,
           format("tempo %.1f BPM, expected %g ±%.0f %%", m.tempo_bpm, planned.bpm, kTempoTolerance * 100));
    }
  }

  m.loudness_lufs = integrated_loudness(decoded);
  if (std::abs(m.loudness_lufs - kTargetLufs) > kLoudnessToleranceLu) {
    fail(Gate::kLoudness, format("loudness %.1f LUFS, expected %.0f ±%.0f LU", m.loudness_lufs, kTargetLufs,
                                 kLoudnessToleranceLu));
  }

  m.peak_dbfs = gain_to_db(sample_peak(decoded));
  // The ceiling itself is already too loud: exactly -1.0 dBFS fails.
  if (m.peak_dbfs >= kPeakCeilingDbfs) {
    fail(Gate::kPeak,
         format("sample peak %.2f dBFS, must stay below %.1f dBFS", m.peak_dbfs, kPeakCeilingDbfs));
  }

  m.silence = measure_silence(decoded, kSilenceDbfs);
  // The start, the inside and the end are tested separately but joined into one reason, which
  // keeps the report at one failure per gate.
  std::string silences;
  auto add = [&](const std::string& part) { silences += (silences.empty() ? "" : ", ") + part; };
  if (m.silence.leading_seconds > kMaxLeadingSilenceSeconds) {
    add(format("%.2f s at the start (at most %.1f s)", m.silence.leading_seconds, kMaxLeadingSilenceSeconds));
  }
  if (m.silence.longest_inner_seconds > kMaxInnerSilenceSeconds) {
    add(format("%.2f s at %.1f s (at most %.1f s inside)", m.silence.longest_inner_seconds,
               m.silence.longest_inner_at_seconds, kMaxInnerSilenceSeconds));
  }
  if (m.silence.trailing_seconds > kMaxTrailingSilenceSeconds) {
    add(format("%.2f s at the end (at most %.1f s)", m.silence.trailing_seconds, kMaxTrailingSilenceSeconds));
  }
  if (!silences.empty()) fail(Gate::kSilence, format("silence below %.0f dBFS: ", kSilenceDbfs) + silences);

  const Chromagram chromagram = compute_chromagram(decoded);
  const KeyEstimate key = detect_key(chromagram);
  m.key = key_name(key.key);
  m.key_correlation = key.correlation(key.key);
  try {
    const Key expected = parse_key(planned.key);
    // Both start below the lowest possible correlation, -1, so the first candidate replaces them.
    // Of the 24 keys two agree with the plan, the key and its relative, and 22 do not. If the
    // better of the two reaches 0.81 and the best other key 0.74, the margin is 0.07; a negative
    // margin means that another key fits better.
    double agreeing = -2, other = -2;
    for (int minor = 0; minor < 2; ++minor) {
      for (int tonic = 0; tonic < 12; ++tonic) {
        const Key candidate{.tonic = tonic, .minor = minor == 1};
        double& best = key_agrees(expected, candidate) ? agreeing : other;
        best = std::max(best, key.correlation(candidate));
      }
    }
    m.key_margin = agreeing - other;
    if (!key_agrees(expected, key.key)) {
      fail(Gate::kKey,
           format("key reads as %s (r = %.2f), expected %s or its relative %s", m.key.c_str(),
                  m.key_correlation, key_name(expected).c_str(), key_name(relative_key(expected)).c_str()));
    }
  } catch (const std::invalid_argument&) {
    // An unreadable planned key counts as a failed gate instead of ending the check, and the
    // margin stays 0.
    fail(Gate::kKey, "planned key \"" + planned.key + "\" is not a key name");
  }

  report.fingerprint = make_fingerprint(chromagram);
  for (size_t i = 0; i < earlier.size(); ++i) {
    const double distance = fingerprint_distance(report.fingerprint, earlier[i]);
    // The index test takes the first track whatever its distance, since the default of 1.0 could
    // otherwise hide it. On a tie the earlier track stays.
    if (distance < m.nearest_distance || m.nearest_index < 0) {
      m.nearest_distance = distance;
      m.nearest_index = static_cast<int>(i);
    }
  }
  if (m.nearest_index >= 0 && m.nearest_distance < kSameMusicDistance) {
    fail(Gate::kDistinct, format("same music as earlier track #%d (fingerprint distance %.3f, at least %.2f)",
                                 m.nearest_index, m.nearest_distance, kSameMusicDistance));
  }

  report.passed = report.failures.empty();
  return report;
}

}  // namespace audiogen
