/*
 * Reworks an arranged score in place from a recipe, and tilts the highs of a stereo mix.
 * vary_score transposes the pitched parts, then removes, swaps and pans parts, then sets the
 * energy. That order matters, because the energy step looks at the instruments the part step
 * leaves: with the drums left out, Mallet parts take the change instead, even one just swapped in.
 * apply_tone stands apart and works on samples.
 */
#include "variation.h"

#include <algorithm>
#include <memory>

#include "drums.h"

namespace audiogen {

bool is_drum_part(const Part& part) { return dynamic_cast<const DrumKit*>(part.instrument.get()) != nullptr; }

void transpose_score(Score& score, int semitones) {
  for (Part& part : score.parts) {
    if (is_drum_part(part)) continue;
    for (Note& note : part.notes) {
      // Folding moves by whole octaves: pitch 30 moved by -5 gives 25, raised to 37. The range
      // spans 72 semitones, so the second loop cannot undo the first.
      note.pitch += semitones;
      while (note.pitch < kLowestPitch) note.pitch += 12;
      while (note.pitch > kHighestPitch) note.pitch -= 12;
    }
  }
}

namespace {

// Louder, brighter drums with ghost notes brought forward when the energy is up; softer, darker drums
// with ghost notes thinned out when it is down. Beatless pieces move their bells instead.
void vary_energy(Score& score, const Recipe& recipe) {
  const double e = energy_offset(recipe);
  Rng rng(recipe.arrangement_seed ^ 0xE4E7u);
  bool any_drums = false;
  for (Part& part : score.parts) {
    const auto* kit = dynamic_cast<const DrumKit*>(part.instrument.get());
    if (!kit) continue;
    any_drums = true;
    part.gain_db += 3.0 * e;
    // The kit is replaced, not altered, so another holder of the old instrument keeps its sound.
    // The assignment may destroy the object `kit` points to, so read `kit` only before it.
    part.instrument =
        std::make_shared<DrumKit>(kit->style(), std::clamp(kit->brightness() + 0.2 * e, 0.1, 1.0));
    if (e < 0) {
      std::erase_if(part.notes, [&](const Note& n) { return n.velocity < 0.2f && rng.chance(-0.6 * e); });
    } else {
      for (Note& n : part.notes) {
        if (n.velocity < 0.4f) n.velocity = static_cast<float>(std::min(1.0, n.velocity * (1.0 + 0.5 * e)));
      }
    }
  }
  if (any_drums) return;
  for (Part& part : score.parts) {
    if (!dynamic_cast<const Mallet*>(part.instrument.get())) continue;
    part.gain_db += 2.0 * e;
    if (e < 0) std::erase_if(part.notes, [&](const Note&) { return rng.chance(-0.35 * e); });
  }
}

void vary_parts(Score& score, const Recipe& recipe) {
  if (!recipe.left_out.empty()) {
    std::erase_if(score.parts, [&](const Part& p) { return p.name == recipe.left_out; });
  }
  if (recipe.swap) {
    for (Part& part : score.parts) {
      if (part.name != recipe.swap->part) continue;
      part.instrument = std::make_shared<Mallet>(recipe.swap->to);
      part.gain_db += recipe.swap->gain_db;
    }
  }
  for (Part& part : score.parts) {
    // With width 1.2 a pan of 0.9 becomes 1.08 and is held at 1; mirroring gives -1.
    part.pan = std::clamp(part.pan * recipe.width * (recipe.mirrored ? -1.0 : 1.0), -1.0, 1.0);
    if (recipe.mirrored) {
      for (Note& n : part.notes) n.pan = -n.pan;
    }
  }
  score.reverb.room = std::clamp(score.reverb.room + recipe.reverb_room, 0.3, 0.95);
  score.reverb_return_db += recipe.reverb_return_db;
}

}  // namespace

void vary_score(Score& score, const Recipe& recipe) {
  transpose_score(score, recipe.transpose);
  vary_parts(score, recipe);
  vary_energy(score, recipe);
}

void apply_tone(Stereo& mix, double tone) {
  if (tone == 0) return;
  for (auto* channel : {&mix.left, &mix.right}) {
    Biquad shelf = Biquad::peak(6500.0, 0.5, 4.5 * tone);
    for (float& s : *channel) s = shelf.process(s);
  }
}

}  // namespace audiogen
