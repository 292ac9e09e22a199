// Keys, chord symbols, progressions and voicings: the harmony every arrangement is written in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace audiogen {

// Pitch class of a note name such as "C", "F#", "Bb" (0 = C).
int pitch_class(std::string_view name);

struct Key {
  int tonic = 0;  // pitch class
  bool minor = false;
  // The seven pitch classes of the key (natural minor for minor keys), tonic first.
  std::vector<int> scale() const;
  bool contains(int pitch) const;
};

// Parses "Bb", "Dm", "C#m".
Key parse_key(std::string_view name);

struct Chord {
  int root = 0;                // pitch class
  int bass = 0;                // pitch class of the bass note (the root unless a slash chord)
  std::vector<int> intervals;  // semitones above the root, root (0) included
  std::string symbol;
  // Chord tones as pitch classes, in interval order.
  std::vector<int> pitch_classes() const;
};

// Parses symbols such as "Cm7", "F7", "Bbmaj7", "A7b9", "Bm7b5", "Dsus4", "E7/G#".
Chord parse_chord(std::string_view symbol);

// A chord placed on the beat grid.
struct ChordSpan {
  Chord chord;
  double beat = 0;    // start, in beats from the start of the progression
  double length = 0;  // in beats
};

// A cycle of bars. Written "Cm7 F7 | Bbmaj7 | Gm7 | ..." : bars separated by '|', chords in a bar share it
// equally; "%" repeats the previous bar.
struct Progression {
  std::vector<ChordSpan> spans;
  int bars = 0;
  int beats_per_bar = 4;
  // The chord sounding at a beat, the progression repeating.
  const Chord& at(double beat) const;
  // The chords inside one bar (bar counted from the progression's start, repeating).
  std::vector<ChordSpan> in_bar(int bar) const;
};

Progression parse_progression(std::string_view text, int beats_per_bar = 4);

// Close voicing of `chord` near `center` (MIDI), choosing the inversion that moves least from `previous`.
// `count` notes (chord tones doubled or dropped as needed); `rootless` leaves the root to the bass.
std::vector<int> voice_chord(const Chord& chord, int center, const std::vector<int>& previous, int count,
                             bool rootless = false);

// The pitch of a pitch class in the octave starting at `low` (MIDI).
int place_in_range(int pitch_class, int low);

}  // namespace audiogen
