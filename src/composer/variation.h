// Applies a recipe to an arranged score: transposition of the pitched parts, energy, instrumentation and
// space. The arrangements stay as they are written; a composition changes their score afterwards.
#pragma once

#include "mixer.h"
#include "recipe.h"

namespace audiogen {

// Lowest and highest pitches any pitched part may play after transposition: a bass note that would fall
// below the low E is played an octave up, as a bass player would.
inline constexpr int kLowestPitch = 28;
inline constexpr int kHighestPitch = 100;

bool is_drum_part(const Part& part);

// Moves every note of every part but the drums by `semitones`, folding octaves back into range.
void transpose_score(Score& score, int semitones);

// Everything the recipe changes in a score (transposition included).
void vary_score(Score& score, const Recipe& recipe);

// The mix's tone: a broad boost or cut of the highs, -1 (dark, -4.5 dB) .. +1 (bright, +4.5 dB).
void apply_tone(Stereo& mix, double tone);

}  // namespace audiogen
