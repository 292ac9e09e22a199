// Smooth R&B: a laid-back groove (snare behind the beat, lightly swung sixteenth hats), rich ninth chords
// on electric piano, a deep sub bass, a soft pad and a bell-toned answer to the keys.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {

// Builds the form first, then writes section by section through one PartWriter per part, and
// finally moves the parts into the score. The writers append to these local parts, so every note
// must be written before that move.
Score arrange_smooth_rnb(const TrackSpec& track) {
  // Swing 0.4 on a unit of 0.25 beat moves the second sixteenth of each pair from 0.25 to about
  // 0.283 beat, some 23 ms late at 88 bpm.
  const Grid grid{static_cast<double>(track.bpm), 4, 0.4, 0.25};
  const Layout layout = fit_length(grid, track.length_seconds);
  // The mode is appended here, so the spec must carry a bare tonic: "Db" becomes "Dbm", whereas a
  // key that already ends in "m" would get a second one.
  const Key key = parse_key(track.key + "m");  // the catalogue's camelot code 12A: D-flat minor
  const Progression verse = parse_progression("Dbm9 | Amaj7 | Gbm9 | Ab7#9");
  const Progression chorus =
      parse_progression("Amaj7 | Abm7 | Gbm9 | Ab7sus4 Ab7 | Dbm9 | Bmaj7 | Amaj7 | Ab7b9");
  const auto form = plan_form(layout.bars, 4, 3,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8}},
                              track.form);
  // With the default seed of 0, id 10 gives 10000. The parts then take 10001 to 10005 and the
  // writers 10011 to 10015, so each has its own random stream.
  const uint64_t seed = track.arrangement_seed();
  // This one stream picks the comping rhythms, the bass leaps and the bell melody in turn. An
  // added or removed draw changes every later choice in the piece.
  Rng rng(seed);

  Part keys{.name = "keys",
            .instrument = std::make_shared<ElectricPiano>(0.45, 0.3),
            .gain_db = -1,
            .pan = -0.15,
            .reverb_send = 0.25,
            .chorus = 0.5,
            .seed = seed + 1};
  Part bass{
      .name = "bass", .instrument = std::make_shared<Bass>(BassKind::kSub), .gain_db = -8, .seed = seed + 2};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kAcoustic, 0.45),
             .gain_db = -3,
             .reverb_send = 0.15,
             .seed = seed + 3};
  // With no sub level and a 200 Hz high-pass, the pad leaves the low register to the bass.
  Part pad{.name = "pad",
           .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 3,
                                                                         .detune_cents = 8,
                                                                         .sub_level = 0.0,
                                                                         .cutoff_hz = 800,
                                                                         .key_tracking = 0.2,
                                                                         .resonance = 0.7,
                                                                         .attack = 0.8,
                                                                         .decay = 1.0,
                                                                         .sustain = 0.9,
                                                                         .release = 1.0}),
           .gain_db = -11,
           .pan = 0.1,
           .reverb_send = 0.4,
           .chorus = 0.6,
           .highpass_hz = 200,
           .seed = seed + 4};
  Part bell{.name = "bell",
            .instrument = std::make_shared<Mallet>(MalletKind::kVibraphone),
            .gain_db = -4,
            .pan = 0.3,
            .reverb_send = 0.35,
            .seed = seed + 5};
  PartWriter keys_w(grid, keys, seed + 11, 8, 0.1);
  PartWriter bass_w(grid, bass, seed + 12, 5, 0.05);
  PartWriter drum_w(grid, drums, seed + 13, 4, 0.15);
  PartWriter pad_w(grid, pad, seed + 14);
  PartWriter bell_w(grid, bell, seed + 15, 6, 0.1);

  // Each hit is an onset in beats within the bar, a length in beats and a velocity.
  const std::vector<std::vector<Hit>> comps{
      {{0, 1.6, 0.5}, {1.75, 0.6, 0.4}, {2.5, 1.4, 0.45}},
      {{0, 3.2, 0.5}, {3.5, 0.4, 0.35}},
      {{0.5, 1.2, 0.45}, {2, 1.8, 0.5}},
  };
  // These carry the last voicing from chord to chord and across sections. Keys and pad need
  // separate ones because they voice around different centres with different note counts.
  std::vector<int> voicing, pad_voicing;
  constexpr double kLaidBack = 18;  // milliseconds behind the beat
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    const bool breakdown = s.kind == SectionKind::kBreak;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      // Counting from the section start makes each section begin on the first chord of its
      // progression, wherever it falls in the song.
      const int pb = bar - s.start_bar;
      comp_bar(keys_w, prog, pb, bar, comps[rng.below(3)], 61, 5, false, voicing);
      if (s.kind == SectionKind::kChorus || breakdown) {
        for (const auto& span : prog.in_bar(pb)) {
          hold_chord(pad_w, span.chord, bar * 4 + span.beat, span.length, 68, 3, 0.5, pad_voicing, true);
        }
      }
      if (s.kind != SectionKind::kIntro) {
        for (const auto& span : prog.in_bar(pb)) {
          const int root = bass_pitch(span.chord, 30);
          // A four-beat chord gets a 1.6-beat note, which leaves a gap before the pickups at 2.5
          // and 3.25. A chord of under four beats gets this note alone.
          bass_w.note(bar * 4 + span.beat, std::min(span.length, 2.0) * 0.8, root, 0.85);
          if (span.length >= 4) {
            bass_w.note(bar * 4 + span.beat + 2.5, 0.4, root, 0.6);
            // The last pickup leaps to the fifth (+7 semitones) or the octave (+12) with equal
            // chance.
            bass_w.note(bar * 4 + span.beat + 3.25, 0.6, root + (rng.chance(0.5) ? 7 : 12), 0.6);
          }
        }
      }
      // The intro is keys and hats only. Its hats fall on eighths, which are the boundaries of the
      // swing pairs, so they sound straight until the sixteenths enter.
      if (s.kind == SectionKind::kIntro) {
        drum_steps(drum_w, bar, Drum::kClosedHat, "x.o.x.o.x.o.x.o.", 0.3);
        continue;
      }
      // Odd bars of the section kick at beats 0, 1.75 and 2.5, and even bars at 0, 1.5 and 2.5.
      if (!breakdown)
        drum_steps(drum_w, bar, Drum::kKick, pb % 2 ? "X......x..x....." : "X.....x...x.....", 0.8);
      drum_steps(drum_w, bar, Drum::kSnare, "....x.......x...", breakdown ? 0.3 : 0.55, kLaidBack);
      drum_steps(drum_w, bar, Drum::kRim, ".......o......o.", 0.3, kLaidBack);
      drum_steps(drum_w, bar, Drum::kClosedHat, "xoxoxoxoxoxoxoxo", 0.32);
      if (s.last_bar(bar) && !breakdown) drum_steps(drum_w, bar, Drum::kOpenHat, "..............x.", 0.4);
    }
    // The index counts earlier sections of the same kind, so the first verse stays without bell
    // and later verses get it. Each call draws fresh motifs.
    if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 0)) {
      MelodyStyle style{.low = 68,
                        .high = 85,
                        .slot = 0.5,
                        .density = 0.38,
                        .sustain = 0.9,
                        .velocity = 0.62,
                        .pentatonic = true,
                        .rest_chance = 0.3};
      write_melody(bell_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  // The tail is converted from seconds to beats so that the closing chord lasts to the end of the
  // track.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(keys_w, parse_chord("Dbm9"), end, hold, 61, 5, 0.5, voicing);
  hold_chord(pad_w, parse_chord("Dbm9"), end, hold, 68, 3, 0.45, pad_voicing, true);
  bass_w.note(end, hold, 37, 0.8);
  drum_w.note(end, 1, drum_pitch(Drum::kKick), 0.7);

  Score score = start_score(layout);
  score.reverb = {.room = 0.7, .damping = 0.5, .predelay = 0.02};
  score.parts = {std::move(keys), std::move(bass), std::move(drums), std::move(pad), std::move(bell)};
  return score;
}

}  // namespace audiogen
