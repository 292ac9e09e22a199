/*
 * Turns musical positions counted in beats into timed notes, and provides the steps that
 * arrangements share: fitting whole bars to a length, laying out sections, and writing drums,
 * chords and melodies. The writing helpers all end in PartWriter::note, which sends beats through
 * Grid::time for swing and then adds lateness and jitter. Chord helpers pass a voicing from call
 * to call, and the melody draws from the caller's random stream, so the order of calls shapes the
 * result.
 */
#include "composer.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

// Swing stretches the first unit of each pair and squeezes the second, while pair boundaries stay
// put. With swing 1 and a unit of 0.5, beat 0.5 moves to 0.667, a triplet feel. Swing must stay
// below 3, where the midpoint would reach the end of the pair.
double Grid::time(double beat) const {
  double b = beat;
  if (swing > 0) {
    const double pair = 2.0 * swing_unit;
    const double base = std::floor(beat / pair) * pair;
    const double x = beat - base;
    const double mid = swing_unit * (1.0 + swing / 3.0);
    const double mapped =
        x < swing_unit ? x * mid / swing_unit : mid + (x - swing_unit) * (pair - mid) / swing_unit;
    b = base + mapped;
  }
  return b * seconds_per_beat();
}

// Rounding down leaves a tail of at least the minimum and less than one bar more. For 100 s at 88
// bpm with a 4 s minimum, 96 / 2.727 gives 35 bars and a tail of about 4.5 s. The target must
// exceed the minimum by a bar to yield any.
Layout fit_length(const Grid& grid, double target_seconds, double min_tail_seconds) {
  Layout layout;
  layout.bars = static_cast<int>(std::floor((target_seconds - min_tail_seconds) / grid.bar_seconds()));
  layout.length_seconds = target_seconds;
  layout.tail_seconds = target_seconds - layout.bars * grid.bar_seconds();
  return layout;
}

Score start_score(const Layout& layout) {
  Score score;
  score.length_seconds = layout.length_seconds;
  // A 4.5 s tail fades over 3.6 s. Tails under 2.5 s get the 2 s floor and tails over 5 s the 4 s
  // ceiling.
  score.fade_out_seconds = std::clamp(layout.tail_seconds * 0.8, 2.0, 4.0);
  return score;
}

// Sections follow each other without gaps from bar 0 to total_bars. With 35 bars, an intro of 4
// and an outro of 3, the body fills bars 4 to 31. The cycle must not be empty and its lengths must
// be positive, or the body loop could not advance.
std::vector<Section> plan_form(int total_bars, int intro_bars, int outro_bars,
                               const std::vector<std::pair<SectionKind, int>>& body_cycle,
                               const FormChoice& choice) {
  if (choice.intro_change < 0) intro_bars = std::max(2, intro_bars / 2);
  if (choice.intro_change > 0) intro_bars *= 2;
  outro_bars = std::max(2, outro_bars + choice.outro_extra);
  size_t first = 0;
  std::vector<size_t> entries;  // where the body may begin: any section but a break
  for (size_t i = 0; i < body_cycle.size(); ++i) {
    if (body_cycle[i].first != SectionKind::kBreak) entries.push_back(i);
  }
  // The choice wraps around the entries. In a cycle of verse, chorus, break, verse, chorus the
  // entries are 0, 1, 3 and 4, so a body_start of 2 begins at the second verse and 5 at the first
  // chorus. Negative values count as 0.
  if (!entries.empty()) first = entries[static_cast<size_t>(std::max(0, choice.body_start)) % entries.size()];
  std::vector<Section> form;
  // Indexed by the numeric value of SectionKind, so the array must grow with that enum.
  int counts[5] = {0, 0, 0, 0, 0};
  auto add = [&](SectionKind kind, int start, int bars) {
    form.push_back({kind, start, bars, counts[static_cast<int>(kind)]++});
  };
  add(SectionKind::kIntro, 0, intro_bars);
  int bar = intro_bars;
  const int body_end = total_bars - outro_bars;
  for (size_t i = first; bar < body_end; i = (i + 1) % body_cycle.size()) {
    const auto [kind, length] = body_cycle[i];
    // With 9 bars left, a section of 8 is extended to 9. With 10 left it stays at 8 and the next
    // section takes the last 2.
    int bars = std::min(length, body_end - bar);
    // Leave no stub shorter than two bars: let this section absorb it.
    if (body_end - (bar + bars) < 2) bars = body_end - bar;
    add(kind, bar, bars);
    bar += bars;
  }
  add(SectionKind::kOutro, body_end, outro_bars);
  return form;
}

// Lateness shifts the whole note, but jitter moves only its start, so an early start makes the
// note longer. Velocity jitter is relative: 0.1 means up to 10 percent either way. No random
// number is drawn for a jitter of zero.
void PartWriter::note(double beat, double length_beats, double pitch, double velocity, double pan,
                      double late_ms) {
  const double jitter = jitter_ms_ > 0 ? rng_.range(-jitter_ms_, jitter_ms_) : 0.0;
  const double vel_play = velocity_jitter_ > 0 ? rng_.range(-velocity_jitter_, velocity_jitter_) : 0.0;
  const double start = grid_.time(beat) + (late_ms + jitter) / 1000.0;
  // The end is mapped through the grid as a beat of its own, so a swung note stops where the next
  // swung onset begins.
  const double end = grid_.time(beat + length_beats) + late_ms / 1000.0;
  Note n;
  n.time = std::max(0.0, start);
  // Measured from the clamped start, with a 10 ms floor so that no length is zero or negative.
  n.length = std::max(0.01, end - n.time);
  n.pitch = pitch;
  n.velocity = static_cast<float>(std::clamp(velocity * (1.0 + vel_play), 0.0, 1.0));
  n.pan = static_cast<float>(pan);
  part_.notes.push_back(n);
}

void drum_steps(PartWriter& out, int bar, Drum piece, std::string_view steps, double velocity,
                double late_ms) {
  // The string always spans one bar, so its length sets the resolution: 16 characters in four
  // beats make steps of 0.25 beat.
  const double step = static_cast<double>(out.grid().beats_per_bar) / static_cast<double>(steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    double level = 0;
    switch (steps[i]) {
      case 'X':
        level = 1.0;
        break;
      case 'x':
        level = 0.75;
        break;
      case 'o':
        level = 0.4;
        break;
      default:
        // Continues the for loop, not the switch: any other character is a rest and writes no
        // note.
        continue;
    }
    const double beat = bar * out.grid().beats_per_bar + static_cast<double>(i) * step;
    out.note(beat, step, drum_pitch(piece), velocity * level, 0, late_ms);
  }
}

// prog_bar selects the harmony and bar places the notes in the song. The bar must hold at least
// one chord.
void comp_bar(PartWriter& out, const Progression& prog, int prog_bar, int bar, const std::vector<Hit>& rhythm,
              int center, int count, bool rootless, std::vector<int>& voicing, double velocity_scale) {
  const int bpb = out.grid().beats_per_bar;
  const auto chords = prog.in_bar(prog_bar);
  for (const Hit& hit : rhythm) {
    const Chord* chord = &chords.front().chord;
    for (const auto& span : chords) {
      // The last chord that has begun by the hit wins. If a second chord enters on beat 2, a hit
      // at 1.75 still takes the first one. The tolerance absorbs rounding in the beat positions.
      if (hit.beat >= span.beat - 1e-9) chord = &span.chord;
    }
    voicing = voice_chord(*chord, center, voicing, count, rootless);
    for (size_t k = 0; k < voicing.size(); ++k) {
      // A slight strum from the bottom up, as hands do.
      out.note(bar * bpb + hit.beat + 0.006 * static_cast<double>(k), hit.length, voicing[k],
               hit.velocity * velocity_scale);
    }
  }
}

void hold_chord(PartWriter& out, const Chord& chord, double beat, double beats, int center, int count,
                double velocity, std::vector<int>& voicing, bool rootless) {
  // The previous voicing goes in and the new one replaces it, so callers should keep one vector
  // per part.
  voicing = voice_chord(chord, center, voicing, count, rootless);
  for (size_t k = 0; k < voicing.size(); ++k)
    out.note(beat + 0.008 * static_cast<double>(k), beats, voicing[k], velocity);
}

int bass_pitch(const Chord& chord, int low) { return place_in_range(chord.bass, low); }

namespace {

// Lists the scale notes from low to high in ascending order. D-flat natural minor, pentatonic,
// from 68 to 85 gives 68, 71, 73, 76, 78, 80, 83 and 85.
std::vector<int> scale_pitches(const Key& key, bool pentatonic, int low, int high) {
  auto scale = key.scale();
  if (pentatonic) {
    // Major pentatonic drops degrees 4 and 7; minor pentatonic drops 2 and 6.
    std::vector<int> keep = key.minor ? std::vector<int>{0, 2, 3, 4, 6} : std::vector<int>{0, 1, 2, 4, 5};
    std::vector<int> reduced;
    for (int i : keep) reduced.push_back(scale[i]);
    scale = reduced;
  }
  std::vector<int> out;
  for (int p = low; p <= high; ++p) {
    if (std::find(scale.begin(), scale.end(), p % 12) != scale.end()) out.push_back(p);
  }
  return out;
}

struct Motif {
  std::vector<int> slots;  // onsets, in slots from the phrase start
  std::vector<int> steps;  // scale steps from the previous note
};

Motif make_motif(int slots_per_phrase, int slots_per_beat, const MelodyStyle& style, Rng& rng) {
  Motif m;
  // The last beat of the phrase stays free: the melody breathes.
  const int usable = slots_per_phrase - slots_per_beat;
  for (int s = 0; s < usable; ++s) {
    const bool on_beat = s % slots_per_beat == 0;
    const double p = style.density * (on_beat ? 1.25 : 0.7);
    // The first slot sounds with a chance of 0.8 whatever the density. At density 0.38 other slots
    // get 0.475 on the beat and 0.266 off it.
    if (s == 0 ? rng.chance(0.8) : rng.chance(p)) m.slots.push_back(s);
  }
  if (m.slots.empty()) m.slots.push_back(0);
  for (size_t i = 0; i < m.slots.size(); ++i) {
    const double r = rng.uniform();
    // Mostly small moves: one step 60 percent of the time, two steps 30 and three steps 10, up or
    // down equally.
    int step = r < 0.3 ? 1 : r < 0.6 ? -1 : r < 0.75 ? 2 : r < 0.9 ? -2 : (rng.chance(0.5) ? 3 : -3);
    m.steps.push_back(i == 0 ? 0 : step);
  }
  return m;
}

}  // namespace

// Writes two-bar phrases in a cycle of four: motif a, a with some steps reversed, b, then a again.
// The position in the scale carries over from phrase to phrase, so a repeated motif can land on
// other pitches.
void write_melody(PartWriter& out, const Progression& prog, const Key& key, int start_bar, int bars,
                  int prog_offset, const MelodyStyle& style, Rng& rng) {
  const int bpb = out.grid().beats_per_bar;
  const int slots_per_beat = std::max(1, static_cast<int>(std::lround(1.0 / style.slot)));
  const int slots_per_phrase = 2 * bpb * slots_per_beat;
  const auto pitches = scale_pitches(key, style.pentatonic, style.low, style.high);
  if (pitches.empty()) return;
  const Motif a = make_motif(slots_per_phrase, slots_per_beat, style, rng);
  const Motif b = make_motif(slots_per_phrase, slots_per_beat, style, rng);
  size_t index = pitches.size() / 2;

  // Distance is counted in scale steps, not semitones, and a tie goes to the lower pitch. If no
  // pitch in range belongs to the chord, the position stays as it was.
  auto nearest_chord_tone = [&](size_t from, const Chord& chord) {
    const auto tones = chord.pitch_classes();
    size_t best = from;
    int best_distance = 1 << 20;
    for (size_t i = 0; i < pitches.size(); ++i) {
      if (std::find(tones.begin(), tones.end(), pitches[i] % 12) == tones.end()) continue;
      const int d = std::abs(static_cast<int>(i) - static_cast<int>(from));
      if (d < best_distance) best_distance = d, best = i;
    }
    return best;
  };

  auto nearest_tonic = [&](size_t from) {
    size_t best = from;
    int best_distance = 1 << 20;
    for (size_t i = 0; i < pitches.size(); ++i) {
      if (pitches[i] % 12 != key.tonic) continue;
      const int d = std::abs(static_cast<int>(i) - static_cast<int>(from));
      if (d < best_distance) best_distance = d, best = i;
    }
    return best;
  };

  for (int phrase = 0; phrase * 2 < bars; ++phrase) {
    const int variant = phrase % 4;
    const bool final_phrase = (phrase + 1) * 2 >= bars;
    // The first phrase of each four and the final one always play.
    if (!final_phrase && variant != 0 && rng.chance(style.rest_chance)) continue;
    const Motif& motif = variant == 2 ? b : a;
    const int phrase_bar = start_bar + phrase * 2;
    const double phrase_beat = phrase_bar * bpb;
    for (size_t k = 0; k < motif.slots.size(); ++k) {
      const int slot = motif.slots[k];
      const double local_beat = static_cast<double>(slot) / slots_per_beat;
      if (local_beat >= (bars - phrase * 2) * bpb) break;
      // Counted from the section start plus the offset, so the melody reads the same chords as the
      // accompaniment.
      const double song_beat = (phrase_bar + prog_offset - start_bar) * bpb + local_beat;
      const Chord& chord = prog.at(song_beat);
      int step = motif.steps[k];
      if (variant == 1 && k > 0 && rng.chance(0.3)) step = -step;  // the answer turns some steps around
      long next = static_cast<long>(index) + step;
      // A step past either end is taken the other way: from index 7 of 8, +2 leads to 5. The clamp
      // below covers ranges too small even for that.
      if (next < 0 || next >= static_cast<long>(pitches.size())) next = static_cast<long>(index) - step;
      index = static_cast<size_t>(std::clamp<long>(next, 0, static_cast<long>(pitches.size()) - 1));
      const bool strong = slot % (2 * slots_per_beat) == 0;
      // Every second beat, and the first note of a phrase, is pulled to a chord tone. The notes
      // between move freely along the scale.
      if (strong || k == 0) index = nearest_chord_tone(index, chord);
      const bool closing = final_phrase && k + 1 == motif.slots.size();
      if (closing) index = nearest_tonic(index);
      const int next_slot = k + 1 < motif.slots.size() ? motif.slots[k + 1] : slots_per_phrase;
      double length = (next_slot - slot) / static_cast<double>(slots_per_beat) * style.sustain;
      if (k + 1 == motif.slots.size()) length = std::min(length, 1.5 + style.slot);
      if (closing) length = 3.0;
      length = std::min(length, 2.0);
      double velocity = style.velocity * (strong ? 1.0 : 0.85);
      out.note(phrase_beat + local_beat, length, pitches[index], velocity);
    }
  }
}

// Returns seconds with swing and jitter already applied, in the order the notes were written. Call
// it once the drum part is complete.
std::vector<double> kick_times(const Part& drums) {
  std::vector<double> times;
  for (const Note& n : drums.notes) {
    if (static_cast<int>(n.pitch) == static_cast<int>(Drum::kKick)) times.push_back(n.time);
  }
  return times;
}

}  // namespace audiogen
