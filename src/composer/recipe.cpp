/*
 * Derives a composition's recipe from a style and a seed, without other input, so the same pair
 * gives the same recipe again. plan_composition draws each group of choices from its own random
 * stream, starting from the style's catalogue row and profile. Energy is settled before tone and
 * brightness because both lean on it. composition_spec then turns the recipe into the
 * arrangement's input.
 */
#include "recipe.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "composition_id.h"
#include "dsp.h"
#include "key_names.h"
#include "styles.h"

namespace audiogen {
namespace {

constexpr double kTempoSpread = 0.08;
constexpr int kEnergySpread = 12;
constexpr int kShortestSeconds = 120;
constexpr int kLongestSeconds = 240;

// Each step can be undone, so different inputs give different outputs and no two decisions of one
// composition share a generator seed.
uint64_t mix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// One generator per decision, so that adding a decision later leaves the others as they were.
Rng stream(Style style, uint64_t seed, uint64_t decision) {
  return Rng(mix64(mix64(seed * kStyleCount + static_cast<uint64_t>(style_index(style))) ^ decision));
}

// The numbers go into the stream seeds: add new decisions at the end, because inserting or
// reordering changes existing compositions.
enum Decision : uint64_t { kKey = 1, kTempo, kEnergy, kTone, kLength, kForm, kParts, kSpace, kArrangement };

std::pair<int, int> energy_range(Style style) {
  const int base = catalogue_row(style).energy;
  // Near the ends the range is cut, not shifted: a base of 90 gives 78 to 95.
  return {std::max(5, base - kEnergySpread), std::min(95, base + kEnergySpread)};
}

}  // namespace

double energy_offset(const Recipe& recipe) {
  return static_cast<double>(recipe.energy - catalogue_row(recipe.style).energy) / kEnergySpread;
}

Recipe plan_composition(Style style, uint64_t seed) {
  if (!valid_seed(seed)) throw std::invalid_argument("composition seed out of range");
  const TrackSpec& row = catalogue_row(style);
  const StyleProfile& profile = style_profile(style);
  Recipe r;
  r.style = style;
  r.seed = seed;

  Rng key = stream(style, seed, kKey);
  r.transpose = key.below(12) - 5;
  r.key = transposed(arranged_key(style), r.transpose);

  Rng tempo = stream(style, seed, kTempo);
  // A catalogue tempo of 90 gives 83 to 97 BPM after rounding.
  r.bpm = static_cast<int>(std::lround(row.bpm * (1.0 + tempo.range(-kTempoSpread, kTempoSpread))));

  Rng energy = stream(style, seed, kEnergy);
  const auto [low, high] = energy_range(style);
  r.energy = low + energy.below(high - low + 1);

  // The tone leans with the energy: livelier pieces tend to be brighter, but not always.
  Rng tone = stream(style, seed, kTone);
  // At the top energy offset of 1 the sum runs from -0.1 to 1.1 before clamping, so a lively piece
  // can still turn out slightly dark.
  r.tone = std::clamp(0.5 * energy_offset(r) + tone.range(-0.6, 0.6), -1.0, 1.0);
  r.brightness = std::clamp(
      static_cast<int>(std::lround(profile.brightness + 22.0 * r.tone + 8.0 * energy_offset(r))), 0, 100);

  Rng length = stream(style, seed, kLength);
  r.target_seconds = kShortestSeconds + length.below(kLongestSeconds - kShortestSeconds + 1);

  Rng form = stream(style, seed, kForm);
  r.form.intro_change = form.below(3) - 1;
  r.form.outro_extra = form.below(4) - 1;
  r.form.body_start = form.below(3);

  Rng parts = stream(style, seed, kParts);
  // An empty list skips its draw, so giving a style its first optional part also changes the swap
  // drawn below from the same stream.
  if (!profile.optional_parts.empty() && parts.chance(0.3)) {
    r.left_out = profile.optional_parts[static_cast<size_t>(
        parts.below(static_cast<int>(profile.optional_parts.size())))];
  }
  if (!profile.swaps.empty() && parts.chance(0.4)) {
    const MalletSwap& s =
        profile.swaps[static_cast<size_t>(parts.below(static_cast<int>(profile.swaps.size())))];
    // A part that was left out cannot be swapped; the piece then has no swap, and no other is
    // drawn.
    if (s.part != r.left_out) r.swap = PartSwap{std::string(s.part), s.to, s.gain_db};
  }

  Rng space = stream(style, seed, kSpace);
  r.mirrored = space.chance(0.5);
  r.width = space.range(0.75, 1.2);
  r.reverb_room = space.range(-0.06, 0.06);
  r.reverb_return_db = space.range(-1.5, 1.5);

  Rng arrangement = stream(style, seed, kArrangement);
  r.arrangement_seed = arrangement.next() | 1;  // never 0, which would mean the catalogue's seed
  return r;
}

TrackSpec composition_spec(const Recipe& recipe) {
  TrackSpec spec = catalogue_row(recipe.style);
  spec.id = 0;
  spec.bpm = recipe.bpm;
  spec.length_seconds = recipe.target_seconds;
  spec.seed = recipe.arrangement_seed;
  spec.form = recipe.form;
  return spec;
}

}  // namespace audiogen
