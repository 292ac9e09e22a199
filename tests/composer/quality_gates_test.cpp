#include "composer/quality_gates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "composer/catalogue.h"
#include "composer/chroma.h"
#include "composer/encoder.h"
#include "composer/fingerprint.h"
#include "composer/mp3_decoder.h"
#include "composer/render.h"

namespace audiogen {
namespace {

constexpr double kShortSeconds = 30;

TrackSpec short_version(Style style) {
  for (TrackSpec track : catalogue()) {
    if (track.style == style) {
      track.length_seconds = kShortSeconds;
      return track;
    }
  }
  throw std::logic_error("no such style in the catalogue");
}

PlannedTrack plan_of(const TrackSpec& track) {
  return {static_cast<double>(track.bpm), track.has_beat, track.key, track.length_seconds};
}

// Catalogue renders end on a few tenths of a second of digital silence; a composed track may not.
Stereo without_silent_tail(Stereo s) {
  const float level = db_to_gain(kSilenceDbfs);
  size_t end = s.frames();
  while (end > 0 && std::fabs(s.left[end - 1]) <= level && std::fabs(s.right[end - 1]) <= level) --end;
  s.left.resize(end);
  s.right.resize(end);
  return s;
}

// Plays the signal `speed` times faster (tempo and pitch together), by linear interpolation.
Stereo resampled(const Stereo& s, double speed) {
  Stereo out(static_cast<size_t>(static_cast<double>(s.frames() - 1) / speed));
  for (size_t i = 0; i < out.frames(); ++i) {
    const double at = static_cast<double>(i) * speed;
    const size_t j = static_cast<size_t>(at);
    const float f = static_cast<float>(at - static_cast<double>(j));
    out.left[i] = s.left[j] + f * (s.left[j + 1] - s.left[j]);
    out.right[i] = s.right[j] + f * (s.right[j + 1] - s.right[j]);
  }
  return out;
}

Stereo scaled(Stereo s, double db) {
  const float gain = db_to_gain(db);
  for (size_t i = 0; i < s.frames(); ++i) s.left[i] *= gain, s.right[i] *= gain;
  return s;
}

std::set<Gate> failed_gates(const GateReport& report) {
  std::set<Gate> gates;
  for (const GateFailure& f : report.failures) gates.insert(f.gate);
  return gates;
}

std::string describe(const GateReport& report) {
  std::string text;
  for (const GateFailure& f : report.failures)
    text += std::string(gate_name(f.gate)) + ": " + f.reason + "\n";
  return text.empty() ? "no failure" : text;
}

// Two short renders of the catalogue's recipes, in G minor at 118 BPM and in A minor at 124 BPM, with their
// silent tails removed, encoded and decoded as the host would.
class QualityGates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    house_spec_ = new TrackSpec(short_version(Style::kDeepHouse));
    house_mp3_ = new std::vector<uint8_t>(encode_mp3(without_silent_tail(render_track(*house_spec_).audio)));
    house_ = new Stereo(decode_mp3(*house_mp3_));
    electro_spec_ = new TrackSpec(short_version(Style::kElectronicEnergy));
    electro_ = new Stereo(decode_mp3(encode_mp3(without_silent_tail(render_track(*electro_spec_).audio))));
  }
  static void TearDownTestSuite() {
    delete house_spec_, delete house_mp3_, delete house_, delete electro_spec_, delete electro_;
  }
  static TrackSpec* house_spec_;
  static std::vector<uint8_t>* house_mp3_;
  static Stereo* house_;
  static TrackSpec* electro_spec_;
  static Stereo* electro_;
};
TrackSpec* QualityGates::house_spec_ = nullptr;
std::vector<uint8_t>* QualityGates::house_mp3_ = nullptr;
Stereo* QualityGates::house_ = nullptr;
TrackSpec* QualityGates::electro_spec_ = nullptr;
Stereo* QualityGates::electro_ = nullptr;

TEST(Mp3Decoder, ReturnsExactlyTheEncodedSamples) {
  // 1.2345 s of a tone: the encoder's delay and padding must not show in the decoded length or alignment.
  Stereo tone(seconds_to_samples(1.2345));
  for (size_t i = 0; i < tone.frames(); ++i) {
    tone.left[i] = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * static_cast<double>(i) / kSampleRate));
    tone.right[i] = tone.left[i];
  }
  const Stereo decoded = decode_mp3(encode_mp3(tone));
  ASSERT_EQ(decoded.frames(), tone.frames());
  double error = 0, energy = 0;
  for (size_t i = 0; i < tone.frames(); ++i) {
    error += std::pow(decoded.left[i] - tone.left[i], 2), energy += std::pow(tone.left[i], 2);
  }
  EXPECT_LT(error / energy, 0.01);  // aligned: a one-sample shift of a 440 Hz tone would leave 0.3 %
}

TEST(Mp3Decoder, RefusesBytesThatAreNotMpegAudio) {
  const std::vector<uint8_t> text(5000, 'x');
  EXPECT_THROW(decode_mp3(text), std::runtime_error);
  const GateReport report = check_track(text, {95, true, "Bb", 100}, {});
  EXPECT_FALSE(report.passed);
  EXPECT_EQ(failed_gates(report), std::set<Gate>{Gate::kDecode});
}

TEST_F(QualityGates, AShortRenderOfTheCatalogueRecipePassesEveryGate) {
  const Fingerprint other = check_signal(*electro_, plan_of(*electro_spec_), {}).fingerprint;
  const GateReport report = check_track(*house_mp3_, plan_of(*house_spec_), std::vector<Fingerprint>{other});
  EXPECT_TRUE(report.passed) << describe(report);
  EXPECT_NEAR(report.measured.tempo_bpm, 118, 1.0);
  EXPECT_NEAR(report.measured.loudness_lufs, -16, 0.5);
  EXPECT_EQ(report.measured.nearest_index, 0);
  EXPECT_GT(report.measured.nearest_distance, 2 * kSameMusicDistance);
}

struct BrokenTrack {
  const char* fault;
  Gate gate;
  std::function<Stereo(const Stereo&)> audio;
  std::function<void(PlannedTrack&)> plan;
  const char* reason_starts;
  bool alone = true;  // no other gate fails
};

TEST_F(QualityGates, EachGateRejectsTheTrackBrokenForIt) {
  const auto same = [](const Stereo& s) { return s; };
  const auto as_planned = [](PlannedTrack&) {};
  const std::vector<BrokenTrack> cases{
      // Faster and higher: the key may read differently too.
      {"played 6 % fast", Gate::kTempo, [](const Stereo& s) { return resampled(s, 1.06); }, as_planned,
       "tempo 12", false},
      {"planned 8 % slower than played", Gate::kTempo, same, [](PlannedTrack& p) { p.bpm = 109; },
       "tempo 11"},
      // Softer, the final fade sinks below -50 dBFS sooner: the end is silent for longer too.
      {"4 dB too quiet", Gate::kLoudness, [](const Stereo& s) { return scaled(s, -4); }, as_planned,
       "loudness -20", false},
      {"clipped for a moment", Gate::kPeak,
       [](const Stereo& s) {
         Stereo out = s;
         for (size_t i = seconds_to_samples(12); i < seconds_to_samples(12.002); ++i) out.left[i] = 1.0f;
         return out;
       },
       as_planned, "sample peak 0.00 dBFS"},
      {"0.5 s hole inside", Gate::kSilence,
       [](const Stereo& s) {
         Stereo out = s;
         for (size_t i = seconds_to_samples(10); i < seconds_to_samples(10.5); ++i)
           out.left[i] = out.right[i] = 0;
         return out;
       },
       as_planned, "silence below -50 dBFS: 0.50 s at 10.0 s (at most 0.3 s inside)"},
      {"0.4 s of silence at the end", Gate::kSilence,
       [](const Stereo& s) {
         Stereo out = s;
         out.left.resize(s.frames() + seconds_to_samples(0.4));
         out.right.resize(out.left.size());
         return out;
       },
       as_planned, "silence below -50 dBFS: 0.40 s at the end"},
      {"planned 5 s longer", Gate::kDuration, same, [](PlannedTrack& p) { p.duration_seconds += 5; },
       "duration 29.7"},
      {"transposed a tritone up (and faster)", Gate::kKey,
       [](const Stereo& s) { return resampled(s, std::numbers::sqrt2); }, as_planned, "key reads as", false},
      {"planned in D", Gate::kKey, same, [](PlannedTrack& p) { p.key = "D"; }, "key reads as"},
  };
  for (const BrokenTrack& c : cases) {
    SCOPED_TRACE(c.fault);
    PlannedTrack plan = plan_of(*house_spec_);
    c.plan(plan);
    const GateReport report = check_signal(c.audio(*house_), plan, {});
    EXPECT_FALSE(report.passed);
    ASSERT_TRUE(report.failed(c.gate)) << describe(report);
    for (const GateFailure& f : report.failures) {
      if (f.gate == c.gate) {
        EXPECT_EQ(f.reason.rfind(c.reason_starts, 0), 0u) << f.reason;
      }
    }
    if (c.alone) {
      EXPECT_EQ(failed_gates(report), std::set<Gate>{c.gate});
    }
  }
}

TEST_F(QualityGates, TheSameMusicReEncodedSofterOrShiftedIsADuplicate) {
  const Fingerprint original = check_signal(*house_, plan_of(*house_spec_), {}).fingerprint;
  Stereo shifted(seconds_to_samples(0.3));  // 0.3 s later
  shifted.left.insert(shifted.left.end(), house_->left.begin(), house_->left.end());
  shifted.right.insert(shifted.right.end(), house_->right.begin(), house_->right.end());
  const std::vector<std::pair<const char*, Stereo>> variants{
      {"re-encoded at -V 6", decode_mp3(encode_mp3(*house_, {.vbr_quality = 6}))},
      {"2 dB softer", scaled(*house_, -2)},
      {"0.3 s later", shifted},
  };
  for (const auto& [change, audio] : variants) {
    SCOPED_TRACE(change);
    const GateReport report = check_signal(audio, plan_of(*house_spec_), std::vector<Fingerprint>{original});
    EXPECT_TRUE(report.failed(Gate::kDistinct)) << describe(report);
    EXPECT_LT(report.measured.nearest_distance, kSameMusicDistance / 2);
  }
}

TEST(Fingerprint, SurvivesItsTextForm) {
  Chromagram gram{.hop_seconds = 0.25, .frames = {}};
  for (int f = 0; f < 41; ++f) {
    Chroma c{};
    c[static_cast<size_t>(f % 12)] = 0.7f, c[static_cast<size_t>((f + 7) % 12)] = 0.3f;
    gram.frames.push_back(c);
  }
  const Fingerprint fingerprint = make_fingerprint(gram);
  ASSERT_EQ(fingerprint.seconds(), 10u);
  const std::string text = fingerprint_to_text(fingerprint);
  EXPECT_EQ(fingerprint_from_text(text), fingerprint);
  EXPECT_EQ(fingerprint_from_text("c1:"), Fingerprint{});  // a track shorter than a second
  // Anything but base64 of whole seconds after the prefix is not a fingerprint.
  for (const std::string& bad : std::vector<std::string>{"", "c1:AAA", "c1:AAAA", "x1:" + text.substr(3),
                                                         text + "!", text.substr(0, text.size() - 4)}) {
    EXPECT_EQ(fingerprint_from_text(bad), std::nullopt) << bad;
  }
}

// The eleven catalogue files, as the build writes them (cmake --build build --target catalogue_audio) or
// wherever CALMERIA_CATALOGUE_AUDIO points.
std::filesystem::path catalogue_audio_dir() {
  if (const char* dir = std::getenv("CALMERIA_CATALOGUE_AUDIO")) return dir;
  return CALMERIA_SOURCE_DIR "/web/public/audio";
}

TEST(CatalogueAudioGates, PassEveryGateButTheKnownOnes) {
  const auto dir = catalogue_audio_dir();
  for (const TrackSpec& track : catalogue()) {
    if (!std::filesystem::exists(dir / track.file)) GTEST_SKIP() << "no catalogue audio in " << dir;
  }
  // What the current renders are known to miss; a change in either direction shows here.
  const std::map<std::string, std::set<Gate>> known{
      {"pop_shopping.mp3", {Gate::kSilence, Gate::kPeak}},  // decoded peak -0.93 dBFS: the encoder overshoots
  };
  std::vector<Fingerprint> earlier;
  for (const TrackSpec& track : catalogue()) {
    SCOPED_TRACE(track.file);
    std::ifstream in(dir / track.file, std::ios::binary);
    const std::vector<uint8_t> mp3{std::istreambuf_iterator<char>(in), {}};
    PlannedTrack plan = plan_of(track);
    // The R&B recipe plays in D-flat minor (Camelot 12A) although the row names the key "Db".
    if (track.style == Style::kSmoothRnb) plan.key = "Dbm";
    const GateReport report = check_track(mp3, plan, earlier);
    // Every catalogue file ends on 0.2-0.4 s of digital silence, which a composed track may not.
    const auto it = known.find(track.file);
    const std::set<Gate> expected = it != known.end() ? it->second : std::set<Gate>{Gate::kSilence};
    EXPECT_EQ(failed_gates(report), expected) << describe(report);
    EXPECT_GT(report.measured.silence.trailing_seconds, kMaxTrailingSilenceSeconds);
    EXPECT_LE(report.measured.silence.longest_inner_seconds, kMaxInnerSilenceSeconds);
    earlier.push_back(report.fingerprint);
  }
}

}  // namespace
}  // namespace audiogen
