// Chill downtempo: a lazy lightly swung groove of soft kick, rim and hats, warm electric piano
// sevenths, round fingered bass and a plucked-guitar melody.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {

// Comping, bass and melody all draw from one generator, in that order as the sections go by. An
// extra draw in a bar therefore changes the rhythms and the melodies that follow, not just that
// bar.
Score arrange_chill_downtempo(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.35, 0.25};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  // The fourth bar holds two chords, which is why the bass below walks over the spans of a bar
  // instead of taking its first chord.
  const Progression verse = parse_progression("Gmaj7 | Em9 | Cmaj9 | D7sus4 D7");
  const Progression chorus = parse_progression("Am9 | Bm7 | Cmaj9 | D9sus4 | Gmaj7 | Em9 | Am9 | D7sus4");
  const auto form = plan_form(layout.bars, 4, 3,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8}},
                              track.form);
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part keys{.name = "keys",
            .instrument = std::make_shared<ElectricPiano>(0.3, 0.25),
            .gain_db = -1,
            .pan = -0.15,
            .reverb_send = 0.25,
            .chorus = 0.3,
            .seed = seed + 1};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kFingered, 0.25),
            .gain_db = -4,
            .reverb_send = 0.0,
            .seed = seed + 2};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kAcoustic, 0.3),
             .gain_db = -5,
             .reverb_send = 0.15,
             .lowpass_hz = 9000,
             .seed = seed + 3};
  Part guitar{.name = "guitar",
              .instrument = std::make_shared<PluckedString>(0.45, 1.6, 2.0),
              .gain_db = 6,
              .pan = 0.3,
              .reverb_send = 0.3,
              .seed = seed + 4};
  PartWriter keys_w(grid, keys, seed + 11, 7, 0.1);
  PartWriter bass_w(grid, bass, seed + 12, 4, 0.06);
  PartWriter drum_w(grid, drums, seed + 13, 4, 0.15);
  PartWriter guitar_w(grid, guitar, seed + 14, 5, 0.1);

  const std::vector<std::vector<Hit>> comps{
      {{0, 1.8, 0.5}, {2.75, 1.1, 0.4}},
      {{0, 3.5, 0.5}},
      {{0.5, 1.4, 0.45}, {2.5, 1.4, 0.45}},
  };
  std::vector<int> voicing;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      // Each bar picks one of the three rhythms at random; the 3 must follow the size of comps.
      comp_bar(keys_w, prog, pb, bar, comps[rng.below(3)], 62, 4, false, voicing);
      if (s.kind != SectionKind::kIntro) {
        for (const auto& span : prog.in_bar(pb)) {
          const int root = bass_pitch(span.chord, 31);
          // The root lasts at most 1.5 beats, shortened to nine tenths to leave a gap: a four-beat
          // span gives 1.35 beats, a one-beat span 0.9.
          bass_w.note(bar * 4 + span.beat, std::min(1.5, span.length) * 0.9, root, 0.8);
          // The two extra notes fall 2.5 and 3 beats into the span, so only a chord that fills the
          // bar has room for them. For a chord entering on beat 2 they would land at 4.5 and 5,
          // inside the next bar.
          if (span.length >= 4) {
            bass_w.note(bar * 4 + span.beat + 2.5, 0.4, root + 7, 0.6);
            // An even draw between ten semitones above the root and the octave: from a root of 31,
            // either 41 or 43.
            bass_w.note(bar * 4 + span.beat + 3, 0.9, root + (rng.chance(0.5) ? 10 : 12), 0.6);
          }
        }
      }
      // The intro has only the keys and plain hats; the bass was held back above, and the exit
      // here skips the rest of the kit.
      if (s.kind == SectionKind::kIntro) {
        drum_steps(drum_w, bar, Drum::kClosedHat, "x.x.x.x.x.x.x.x.", 0.3);
        continue;
      }
      // A break loses the kick and the snare fill and keeps a softer rim and the hats, so the
      // pulse goes on without its weight.
      const bool breakdown = s.kind == SectionKind::kBreak;
      if (!breakdown) drum_steps(drum_w, bar, Drum::kKick, "x.....x.x.....o.", 0.6);
      drum_steps(drum_w, bar, Drum::kRim, "....x.......x...", breakdown ? 0.3 : 0.5);
      drum_steps(drum_w, bar, Drum::kClosedHat, "x.xox.xox.xox.xo", 0.32);
      // A pickup on beats 3, 3.5 and 3.75 of the section's last bar.
      if (s.last_bar(bar) && !breakdown) drum_steps(drum_w, bar, Drum::kSnare, "............o.oo", 0.3);
    }
    // A verse with index 0 stays without melody. The guitar follows the same progression as the
    // keys and bass, since prog is chosen once per section.
    if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 0)) {
      MelodyStyle style{.low = 62,
                        .high = 79,
                        .slot = 0.5,
                        .density = 0.4,
                        .sustain = 0.9,
                        .velocity = 0.65,
                        .pentatonic = true,
                        .rest_chance = 0.25};
      write_melody(guitar_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  // Turns the tail from seconds into beats, so the closing notes fill the same time at any tempo.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(keys_w, parse_chord("Gmaj9"), end, hold, 62, 5, 0.5, voicing);
  bass_w.note(end, hold, 31, 0.75);
  // The guitar enters a quarter of a beat after the chord, on B, the third above the bass's G: 71
  // - 31 is three octaves and four semitones.
  guitar_w.note(end + 0.25, hold, 71, 0.45);

  Score score = start_score(layout);
  score.reverb = {.room = 0.7, .damping = 0.5, .predelay = 0.02};
  score.parts = {std::move(keys), std::move(bass), std::move(drums), std::move(guitar)};
  return score;
}

}  // namespace audiogen
