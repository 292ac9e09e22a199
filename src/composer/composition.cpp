#include "composition.h"

#include <chrono>
#include <cmath>

#include "arrangements/arrangements.h"
#include "composition_id.h"
#include "encoder.h"
#include "id3.h"
#include "key_names.h"
#include "loudness.h"
#include "master.h"
#include "mixer.h"
#include "styles.h"
#include "titles.h"
#include "variation.h"

namespace audiogen {

namespace {

// What may remain below the silence threshold at the very end: the fade's last closing milliseconds.
constexpr double kTrailingKeepSeconds = 0.05;
constexpr double kComposedCeilingDb = -2.0;
// What may remain below the silence threshold at the very start: a laid-back first note (R&B plays behind
// the beat) must not leave a gap a listener hears between two tracks.
constexpr double kLeadingKeepSeconds = 0.05;

}  // namespace

CompositionInfo describe_composition(const Recipe& recipe) {
  const TrackSpec& row = catalogue_row(recipe.style);
  const StyleProfile& profile = style_profile(recipe.style);
  CompositionInfo info;
  info.id = composition_id(recipe.style, recipe.seed);
  info.title = composition_title(recipe.style, recipe.seed);
  info.artist = kComposedArtist;
  info.genre = std::string(profile.genre);
  info.subgenre = row.subgenre;
  info.style = std::string(profile.name);
  info.bpm = recipe.bpm;
  info.key = key_name(recipe.key);
  info.camelot = camelot(recipe.key);
  info.energy = recipe.energy;
  info.brightness = recipe.brightness;
  info.has_beat = row.has_beat;
  return info;
}

ComposedTrack render_composition(Style style, uint64_t seed) {
  return render_composition(plan_composition(style, seed));
}

ComposedTrack render_composition(const Recipe& recipe) {
  const auto start = std::chrono::steady_clock::now();
  ComposedTrack out;
  out.recipe = recipe;
  out.info = describe_composition(out.recipe);
  Score score = arrange(composition_spec(out.recipe));
  vary_score(score, out.recipe);
  out.audio = mix(score);
  apply_tone(out.audio, out.recipe.tone);
  // The fades come before the loudness is set, as in the catalogue's master, but the ending is this
  // composer's own: audible to its last moment.
  apply_fades(out.audio, score.fade_in_seconds, 0);
  fade_to_end(out.audio, score.fade_out_seconds);
  MasterSettings settings;
  settings.fade_in_seconds = 0;
  settings.fade_out_seconds = 0;
  // Half a decibel lower than the catalogue's ceiling: the encoder's overshoot then keeps the decoded peaks
  // below -1 dBFS, where the quality gates want them.
  settings.ceiling_db = kComposedCeilingDb;
  out.loudness_lufs = master(out.audio, settings);
  // The master skips its limiter when the mix already sits at the target loudness; a composed piece is
  // always limited.
  limit(out.audio, db_to_gain(settings.ceiling_db));
  trim_leading_silence(out.audio, kLeadingKeepSeconds);
  trim_trailing_silence(out.audio, kTrailingKeepSeconds);
  out.peak = sample_peak(out.audio);
  out.silence = measure_silence(out.audio);
  out.info.duration_seconds = static_cast<double>(out.audio.frames()) / kSampleRate;
  out.synth_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

std::vector<uint8_t> composition_mp3(const ComposedTrack& track) {
  const CompositionInfo& info = track.info;
  std::vector<uint8_t> out = id3v2_tag({
      {"TIT2", info.title},
      {"TPE1", info.artist},
      {"TCON", info.subgenre},
      {"TBPM", std::to_string(info.bpm)},
      {"TKEY", info.key},
      {"TLEN", std::to_string(std::llround(info.duration_seconds * 1000.0))},
  });
  const auto mp3 = encode_mp3(track.audio);
  out.insert(out.end(), mp3.begin(), mp3.end());
  return out;
}

}  // namespace audiogen
