// Jazz café: swung brushes and ride, walking upright bass, rootless seventh-chord comping on electric
// piano, a vibraphone melody on the later choruses.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {
namespace {

// Four beats of walking bass from this chord's root towards the next chord's root.
void walk_bar(PartWriter& out, const Progression& prog, int prog_bar, int bar, int& last, Rng& rng) {
  const auto chords = prog.in_bar(prog_bar);
  // Looks one bar ahead in the same progression, even on the last bar of a section. The chord is
  // copied, because a reference into the temporary list could dangle.
  const Chord next = prog.in_bar(prog_bar + 1).front().chord;
  for (size_t c = 0; c < chords.size(); ++c) {
    const Chord& chord = chords[c].chord;
    // In a split bar such as Ebm7 Ab7, the first chord walks towards the second, and the last one
    // aims at the next bar.
    const Chord& following = c + 1 < chords.size() ? chords[c + 1].chord : next;
    const int beats = static_cast<int>(chords[c].length);
    int root = bass_pitch(chord, 31);
    // Leaps of more than a fifth from the last note are folded by an octave. With last at 34, a
    // root of 43 is 9 away and becomes 31, only 3 below.
    if (std::abs(root - last) > 7) root += root > last ? -12 : 12;
    root = std::clamp(root, 28, 47);
    int target = bass_pitch(following, 31);
    // The same folding, measured from this chord's root, so the line heads for the nearer octave
    // of the next root.
    if (std::abs(target - root) > 7) target += target > root ? -12 : 12;
    // Entries 1 and 2 are read below for the inner beats, so the chord needs at least three pitch
    // classes.
    const auto tones = chord.pitch_classes();
    for (int b = 0; b < beats; ++b) {
      int pitch = root;
      if (b == beats - 1 && beats > 1) {
        // A semitone above or below the coming root. The beats > 1 test lets a one-beat chord keep
        // its root; a two-beat chord is just root and approach.
        pitch = target + (rng.chance(0.5) ? 1 : -1);  // chromatic approach
      } else if (b > 0) {
        const int tone = tones[rng.chance(0.5) ? 1 : 2];
        // The bound depends on direction: root + 1 when the target lies higher, root - 11
        // otherwise, which includes a target equal to the root.
        pitch = place_in_range(tone, target > root ? root + 1 : root - 11);
      }
      out.note(bar * 4 + chords[c].beat + b, 0.92, pitch, b == 0 ? 0.85 : 0.72);
      // Returned to the caller by reference, so the next chord's root is placed relative to the
      // note just played, even across bar lines.
      last = pitch;
    }
  }
}

}  // namespace

Score arrange_jazz_cafe(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.6, 0.5};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  const Progression verse = parse_progression("Bbmaj7 | Gm7 | Cm7 | F7 | Dm7 | G7 | Cm7 | F7");
  // Bars 2, 7 and 8 are split between two chords, which makes the harmony and the bass move faster
  // there.
  const Progression chorus =
      parse_progression("Ebmaj7 | Ebm7 Ab7 | Dm7 | G7b9 | Cm7 | F7 | Bbmaj7 Gm7 | Cm7 F7");
  const auto form = plan_form(layout.bars, 4, 4,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kChorus, 8}},
                              track.form);
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part piano{.name = "piano",
             .instrument = std::make_shared<ElectricPiano>(0.35, 0.25),
             .gain_db = -1,
             .pan = -0.25,
             .reverb_send = 0.25,
             .seed = seed + 1};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kUpright),
            .gain_db = -9,
            .reverb_send = 0.05,
            .seed = seed + 2};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kBrushes, 0.4),
             .gain_db = -3,
             .pan = 0.1,
             .reverb_send = 0.2,
             .seed = seed + 3};
  Part vibes{.name = "vibes",
             .instrument = std::make_shared<Mallet>(MalletKind::kVibraphone),
             .gain_db = 0,
             .pan = 0.3,
             .reverb_send = 0.3,
             .seed = seed + 4};
  PartWriter piano_w(grid, piano, seed + 11, 6, 0.1);
  PartWriter bass_w(grid, bass, seed + 12, 4, 0.08);
  PartWriter drum_w(grid, drums, seed + 13, 3, 0.12);
  PartWriter vibes_w(grid, vibes, seed + 14, 5, 0.1);

  // Charleston and its cousins: the comping rhythms a pianist moves between.
  const std::vector<std::vector<Hit>> comps{
      {{0, 1.2, 0.55}, {1.5, 0.4, 0.45}},
      {{1.5, 0.4, 0.5}, {3, 0.9, 0.5}},
      {{0, 0.4, 0.5}, {2.5, 1.3, 0.55}},
      {{0.5, 0.9, 0.45}, {2, 0.4, 0.4}, {3.5, 0.4, 0.45}},
  };
  std::vector<int> voicing;
  // Bb1, the root of the verse's opening chord, so the first walked note has a sensible neighbour.
  int walk = 34;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    // Intro and break go without the ride and the closing fill, which keeps them lighter.
    const bool full = s.kind == SectionKind::kVerse || s.kind == SectionKind::kChorus;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      const double level = s.kind == SectionKind::kIntro ? 0.8 : s.kind == SectionKind::kBreak ? 0.75 : 1.0;
      // Draws a new rhythm for each bar from the generator that also drives the bass and the
      // melody, so changing the number of draws here alters both.
      comp_bar(piano_w, prog, pb, bar, comps[rng.below(static_cast<int>(comps.size()))], 62, 4, true, voicing,
               level);
      // The intro has no bass, and the walking position stays at its starting value until the
      // first section that does.
      if (s.kind != SectionKind::kIntro) walk_bar(bass_w, prog, pb, bar, walk, rng);
      // Brushes: a sweep through each half bar, taps on two and four, the ride's swing figure.
      drum_w.note(bar * 4, 2, drum_pitch(Drum::kBrushSweep), 0.5 * level);
      drum_w.note(bar * 4 + 2, 2, drum_pitch(Drum::kBrushSweep), 0.45 * level);
      if (s.kind != SectionKind::kBreak) {
        drum_steps(drum_w, bar, Drum::kBrushTap, "..x...x.", 0.55 * level);
        drum_steps(drum_w, bar, Drum::kKick, "o...o...", 0.5);
      }
      // Eight characters make eighth notes: hits on beats 0, 1, 1.5, 2, 3 and 3.5, the long and
      // short-long ride figure.
      if (full) drum_steps(drum_w, bar, Drum::kRide, "x.Xox.Xo", 0.38);
      if (full && s.last_bar(bar)) {
        drum_steps(drum_w, bar, Drum::kBrushTap, "........", 0);
        // Three strokes a third of a beat apart form a triplet across the last beat, falling in
        // level from 0.6 to 0.35.
        drum_w.note(bar * 4 + 3, 0.33, drum_pitch(Drum::kBrushTap), 0.6);
        drum_w.note(bar * 4 + 3.33, 0.33, drum_pitch(Drum::kBrushTap), 0.5);
        drum_w.note(bar * 4 + 3.66, 0.33, drum_pitch(Drum::kSnare), 0.35);
      }
    }
    // The vibraphone takes the tune from the second verse on.
    if ((s.kind == SectionKind::kVerse && s.index > 0) || (s.kind == SectionKind::kChorus && s.index > 0)) {
      MelodyStyle style{
          .low = 65, .high = 82, .slot = 0.5, .density = 0.45, .velocity = 0.7, .rest_chance = 0.2};
      write_melody(vibes_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  // Ending: a Bb major ninth that rings out, with a last brush and bass root.
  const double end = layout.bars * 4.0;
  // Converts the tail from seconds to beats so the last chord rings through it.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(piano_w, parse_chord("Bbmaj9"), end, hold, 62, 5, 0.55, voicing);
  // Pitch 34 is Bb1, the root of the closing chord.
  bass_w.note(end, hold, 34, 0.8);
  drum_w.note(end, 0.5, drum_pitch(Drum::kRide), 0.45);
  drum_w.note(end, 0.5, drum_pitch(Drum::kKick), 0.5);
  // D5, the third of the chord, placed a hair after the piano so the two attacks don't coincide.
  vibes_w.note(end + 0.02, hold, 74, 0.5);

  Score score = start_score(layout);
  score.reverb = {.room = 0.65, .damping = 0.5, .predelay = 0.02};
  // The parts are moved away here, so no writer may add notes after this line.
  score.parts = {std::move(piano), std::move(bass), std::move(drums), std::move(vibes)};
  return score;
}

}  // namespace audiogen
