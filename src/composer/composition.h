// A composed track: its metadata, known from (style, seed) before anything is rendered, and its rendering
// to mastered samples and to an MP3 file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"
#include "recipe.h"
#include "silence.h"

namespace audiogen {

inline constexpr const char* kComposedArtist = "Calmeria AI";

struct CompositionInfo {
  uint64_t id = 0;
  std::string title;
  std::string artist;
  std::string genre;     // the page's genre id
  std::string subgenre;  // the style's label, as in the catalogue
  std::string style;     // snake_case style name
  int bpm = 0;
  std::string key;      // "Gm", "Bb"
  std::string camelot;  // "6A", "6B"
  int energy = 0;       // 0..100
  int brightness = 0;   // 0..100
  bool has_beat = true;
  double duration_seconds = 0;  // the rendered length: 0 until rendered
};

// Everything but the duration, without rendering.
CompositionInfo describe_composition(const Recipe& recipe);

struct ComposedTrack {
  Recipe recipe;
  CompositionInfo info;  // with the duration
  Stereo audio;          // mastered
  double loudness_lufs = 0;
  double peak = 0;  // linear
  SilenceSpans silence;
  double synth_seconds = 0;
};

// Arranges, varies, mixes and masters the piece; it ends where its fade reaches silence.
// Throws std::invalid_argument for a seed outside 1 .. 9_999_999_999.
ComposedTrack render_composition(Style style, uint64_t seed);
// The same from a recipe (which tests may shorten).
ComposedTrack render_composition(const Recipe& recipe);

// The MP3 file: an ID3v2 tag (title, artist, genre, tempo, key, length) then the LAME stream.
std::vector<uint8_t> composition_mp3(const ComposedTrack& track);

}  // namespace audiogen
