// How keys are written for listeners and DJs: "Bb", "C#m", and their place on the Camelot wheel.
#pragma once

#include <string>

#include "theory.h"

namespace audiogen {

// The usual spelling: flats for F, Bb, Eb, Ab, Db (and their relative minors), F# and C#m on the sharp side.
std::string key_name(const Key& key);

// Camelot code: 1..12 around the circle of fifths, "B" for major, "A" for minor (C major 8B, A minor 8A).
std::string camelot(const Key& key);

// The key `semitones` higher (or lower), same mode.
Key transposed(const Key& key, int semitones);

}  // namespace audiogen
