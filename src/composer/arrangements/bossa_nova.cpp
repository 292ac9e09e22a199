// Bossa nova: nylon guitar playing the syncopated two-bar comping figure with its thumb on one and three,
// upright bass, cross-stick and shaker, a breathy flute on the choruses.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {

// The guitar plays in every section, and the section kind decides what joins it: bass after the
// intro, full drums outside intro and break, flute on choruses and late verses. Accompaniment is
// written bar by bar, the melody once per section. The progressions and the closing notes are
// spelled out around A minor, while the melody also receives track.key, so that key has to suit
// them.
Score arrange_bossa_nova(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.0, 0.5};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  const Progression verse = parse_progression("Am9 | % | Dm9 | % | Bm7b5 | E7b9 | Am9 | E7#9");
  const Progression chorus = parse_progression("Fmaj7 | % | Em7 | A7b9 | Dm9 | G7 | Cmaj7 | E7b9");
  const auto form = plan_form(layout.bars, 4, 4,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kVerse, 8}},
                              track.form);
  // One seed feeds everything: the parts take +1 to +4, the writers +11 to +14 and the melody
  // generator the bare value. Keeping the offsets distinct gives each its own seed, and the same
  // track seed repeats them all.
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part guitar{.name = "guitar",
              .instrument = std::make_shared<PluckedString>(0.35, 2.2, 4.0),
              .gain_db = 1,
              .pan = -0.2,
              .reverb_send = 0.2,
              .seed = seed + 1};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kUpright),
            .gain_db = -10,
            .reverb_send = 0.05,
            .seed = seed + 2};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kAcoustic, 0.4),
             .gain_db = -8,
             .pan = 0.15,
             .reverb_send = 0.15,
             .seed = seed + 3};
  Part flute{.name = "flute",
             .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 1,
                                                                           .detune_cents = 0,
                                                                           .sub_level = 0.9,
                                                                           .cutoff_hz = 1300,
                                                                           .key_tracking = 0.8,
                                                                           .resonance = 0.6,
                                                                           .attack = 0.06,
                                                                           .decay = 0.3,
                                                                           .sustain = 0.8,
                                                                           .release = 0.12,
                                                                           .vibrato_hz = 5.0,
                                                                           .vibrato_cents = 14,
                                                                           .noise = 0.06}),
             .gain_db = -3,
             .pan = 0.25,
             .reverb_send = 0.35,
             .seed = seed + 4};
  PartWriter guitar_w(grid, guitar, seed + 11, 5, 0.12);
  PartWriter bass_w(grid, bass, seed + 12, 3, 0.06);
  PartWriter drum_w(grid, drums, seed + 13, 3, 0.15);
  PartWriter flute_w(grid, flute, seed + 14, 4, 0.08);

  // The guitar's two-bar figure, in eighths: chords on the off-beats that give bossa its lilt.
  const std::vector<Hit> bar_a{{0, 0.45, 0.55}, {1.5, 0.45, 0.5}, {3, 0.45, 0.5}};
  // Together the two bars strike at beats 0, 1.5, 3, 5 and 6.5 of eight, which in eighths is 0, 3,
  // 6, 10 and 13 of sixteen: the bossa clave, three strokes and then two.
  const std::vector<Hit> bar_b{{1, 0.45, 0.5}, {2.5, 0.45, 0.55}};
  std::vector<int> voicing;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    const bool drums_in = s.kind != SectionKind::kIntro && s.kind != SectionKind::kBreak;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      // Counted from the section's start, so every section begins on the first chord of its
      // progression and on bar_a, wherever it falls in the track.
      const int pb = bar - s.start_bar;
      // The voicing is handed on from bar to bar and across sections, and the closing chord
      // receives it too, so it is declared outside both loops.
      comp_bar(guitar_w, prog, pb, bar, pb % 2 == 0 ? bar_a : bar_b, 60, 4, true, voicing);
      const auto chords = prog.in_bar(pb);
      const Chord& chord = chords.front().chord;
      const int root = bass_pitch(chord, 40);
      // The fifth beneath the root lies at root - 5, one semitone above the root - 6 passed here.
      // The modulo keeps the pitch class within the octave: a chord root of 9 gives 16, which
      // wraps to 4.
      const int fifth = place_in_range((chord.root + 7) % 12, root - 6);
      // Guitar thumb: root on one, fifth on three.
      guitar_w.note(bar * 4, 1.4, root, 0.5);
      guitar_w.note(bar * 4 + 2, 1.4, fifth, 0.45);
      if (s.kind != SectionKind::kIntro) {
        const int low = bass_pitch(chord, 28);
        bass_w.note(bar * 4, 1.4, low, 0.8);
        // The short notes on 1.5 and 3.5 are pickups. The first anticipates the fifth on beat 2;
        // the second returns to this bar's root, not the next chord's.
        bass_w.note(bar * 4 + 1.5, 0.45, low + 7, 0.55);
        bass_w.note(bar * 4 + 2, 1.4, low + 7, 0.75);
        bass_w.note(bar * 4 + 3.5, 0.45, low, 0.55);
      }
      // Leaves the bar before the full kit: the intro gets no drums at all, the break only a quiet
      // shaker.
      if (!drums_in) {
        if (s.kind == SectionKind::kBreak) drum_steps(drum_w, bar, Drum::kShaker, "oxoxoxoxoxoxoxox", 0.3);
        continue;
      }
      drum_steps(drum_w, bar, Drum::kRim, pb % 2 == 0 ? "x..x..x........." : "..x..x..........", 0.5);
      drum_steps(drum_w, bar, Drum::kShaker, "xoxoXoxoxoxoXoxo", 0.35);
      // With sixteen steps to the bar a step is a quarter of a beat, so the kick falls on 0, 1.5,
      // 2 and 3.5, together with the four bass notes.
      drum_steps(drum_w, bar, Drum::kKick, "x.....x.x.....x.", 0.42);
      drum_steps(drum_w, bar, Drum::kClosedHat, "..o...o...o...o.", 0.3);
      // Two conga strokes on the last beat lead into the next section. The early exit above keeps
      // them out of the intro and the break.
      if (s.last_bar(bar)) {
        drum_w.note(bar * 4 + 3, 0.5, drum_pitch(Drum::kConga), 0.5);
        drum_w.note(bar * 4 + 3.5, 0.5, drum_pitch(Drum::kConga), 0.45);
      }
    }
    // Written after the bar loop because write_melody takes the whole section at once. It is the
    // only user of rng here, so changes to the accompaniment leave the melody's draws alone.
    if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 1)) {
      MelodyStyle style{.low = 69,
                        .high = 86,
                        .slot = 0.5,
                        .density = 0.42,
                        .sustain = 0.9,
                        .velocity = 0.7,
                        .rest_chance = 0.2};
      write_melody(flute_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(guitar_w, parse_chord("Am9"), end, hold, 60, 5, 0.5, voicing);
  guitar_w.note(end, hold, 45, 0.5);
  // Two octaves of A sit under the closing chord: 33 here and 45 in the guitar's thumb.
  bass_w.note(end, hold, 33, 0.75);
  drum_w.note(end, 0.5, drum_pitch(Drum::kRim), 0.4);
  flute_w.note(end, hold, 76, 0.55);  // the flute holds the fifth while the guitar rings out

  Score score = start_score(layout);
  score.reverb = {.room = 0.6, .damping = 0.5, .predelay = 0.015};
  // The writers fill these parts, so moving them out has to follow the last note.
  score.parts = {std::move(guitar), std::move(bass), std::move(drums), std::move(flute)};
  return score;
}

}  // namespace audiogen
