// Tools the arrangements write music with: the beat grid, the song form, note writers for drums,
// chords, bass and melodies. Everything is in beats until a PartWriter turns it into seconds.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue.h"
#include "drums.h"
#include "mixer.h"
#include "theory.h"

namespace audiogen {

// Tempo grid with optional swing: the second note of each pair of `swing_unit`s is pushed late,
// up to a triplet feel at swing = 1.
struct Grid {
  double bpm = 120;
  int beats_per_bar = 4;
  double swing = 0;
  double swing_unit = 0.5;
  double seconds_per_beat() const { return 60.0 / bpm; }
  double bar_seconds() const { return seconds_per_beat() * beats_per_bar; }
  // Seconds from the start for a beat position, with swing applied.
  double time(double beat) const;
};

// How many whole bars fit a target length, leaving room for the ending chord to ring.
struct Layout {
  int bars = 0;               // bars of music before the final chord
  double tail_seconds = 0;    // from the final downbeat to the end
  double length_seconds = 0;  // the whole recording
};
Layout fit_length(const Grid& grid, double target_seconds, double min_tail_seconds = 2.5);

// An empty score of the layout's length whose fade-out covers the final chord's ring.
Score start_score(const Layout& layout);

enum class SectionKind { kIntro, kVerse, kChorus, kBreak, kOutro };

struct Section {
  SectionKind kind = SectionKind::kVerse;
  int start_bar = 0;
  int bars = 0;
  int index = 0;  // how many sections of this kind came before
  bool last_bar(int bar) const { return bar == start_bar + bars - 1; }
};

// Intro, then the body cycle repeated until the outro; the section before the outro is cut to fit.
// `choice` lets a composition lengthen or shorten the intro and outro and enter the cycle elsewhere.
std::vector<Section> plan_form(int total_bars, int intro_bars, int outro_bars,
                               const std::vector<std::pair<SectionKind, int>>& body_cycle,
                               const FormChoice& choice = {});

// Writes notes into a part on the grid, with a little seeded timing and velocity play so that
// repeated bars never sound machine-identical.
class PartWriter {
 public:
  PartWriter(const Grid& grid, Part& part, uint64_t seed, double jitter_ms = 0, double velocity_jitter = 0)
      : grid_(grid), part_(part), rng_(seed), jitter_ms_(jitter_ms), velocity_jitter_(velocity_jitter) {}
  // `late_ms` shifts the note behind the beat (a laid-back feel).
  void note(double beat, double length_beats, double pitch, double velocity, double pan = 0,
            double late_ms = 0);
  const Grid& grid() const { return grid_; }
  Rng& rng() { return rng_; }

 private:
  const Grid& grid_;
  Part& part_;
  Rng rng_;
  double jitter_ms_;
  double velocity_jitter_;
};

// One bar of a drum piece from a step string spread evenly over the bar: 'X' accent, 'x' normal,
// 'o' ghost, '.' rest.
void drum_steps(PartWriter& out, int bar, Drum piece, std::string_view steps, double velocity,
                double late_ms = 0);

struct Hit {
  double beat;    // within the bar
  double length;  // beats
  double velocity;
};

// Plays the bar's chords on the given rhythm, voice-led from `voicing` (updated).
void comp_bar(PartWriter& out, const Progression& prog, int prog_bar, int bar, const std::vector<Hit>& rhythm,
              int center, int count, bool rootless, std::vector<int>& voicing, double velocity_scale = 1.0);

// Holds one chord from `beat` for `beats`, voice-led from `voicing` (updated): pads and final chords.
void hold_chord(PartWriter& out, const Chord& chord, double beat, double beats, int center, int count,
                double velocity, std::vector<int>& voicing, bool rootless = false);

// Bass pitch of a chord in the octave starting at `low`.
int bass_pitch(const Chord& chord, int low = 31);

struct MelodyStyle {
  int low = 67;
  int high = 84;
  double slot = 0.5;     // beats per rhythmic slot
  double density = 0.5;  // chance of a note on a slot
  double sustain = 0.9;  // share of the gap to the next note that is held
  double velocity = 0.7;
  bool pentatonic = false;
  double rest_chance = 0.25;  // chance that a phrase is left out (space for the other parts)
};

// Two-bar phrases built from one motif and its answer (A A' B A''), notes on strong beats taken from
// the chord, the rest stepping through the scale.
void write_melody(PartWriter& out, const Progression& prog, const Key& key, int start_bar, int bars,
                  int prog_offset, const MelodyStyle& style, Rng& rng);

// Collects the kick drum's times from a drum part, for the side-chain.
std::vector<double> kick_times(const Part& drums);

}  // namespace audiogen
