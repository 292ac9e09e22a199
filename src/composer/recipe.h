// A composition's recipe: everything a composer varies in a style, as a pure function of (style, seed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue.h"
#include "instruments.h"
#include "theory.h"

namespace audiogen {

struct PartSwap {
  std::string part;
  MalletKind to = MalletKind::kVibraphone;
  double gain_db = 0;
};

struct Recipe {
  Style style = Style::kJazzCafe;
  uint64_t seed = 1;
  int transpose = 0;             // semitones from the arrangement's key, -5 .. +6; drums never move
  Key key;                       // the key the piece sounds in
  int bpm = 0;                   // within 8 % of the style's catalogue tempo
  int energy = 0;                // 0..100: drum level, density and brightness follow it
  double tone = 0;               // -1 dark .. +1 bright: a broad shelf on the mix
  int brightness = 0;            // 0..100, from the style, the tone and the energy
  double target_seconds = 0;     // planned length before the final fade is tightened
  FormChoice form;               // intro, outro, where the body cycle starts
  std::string left_out;          // an optional part the piece does without (empty: none)
  std::optional<PartSwap> swap;  // a mallet part played on another mallet
  bool mirrored = false;         // the stereo picture flipped left to right
  double width = 1.0;            // scale of every pan
  double reverb_room = 0;        // added to the arrangement's room size
  double reverb_return_db = 0;   // added to the arrangement's reverb return
  uint64_t arrangement_seed = 1;
};

// Throws std::invalid_argument for a seed outside 1 .. 9_999_999_999.
Recipe plan_composition(Style style, uint64_t seed);

// The arrangement's input for the recipe: the style's catalogue row at the recipe's tempo, length, form and
// seed. The key stays the arrangement's own; the score is transposed afterwards (see variation.h).
TrackSpec composition_spec(const Recipe& recipe);

// The energy's distance from the style's catalogue energy, scaled to -1 .. 1.
double energy_offset(const Recipe& recipe);

}  // namespace audiogen
