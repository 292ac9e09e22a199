// Electronic energy and deep house: four-on-the-floor kick, off-beat hats, claps on two and four,
// side-chained bass and chords. Electronic energy drives harder and brighter (rolling synth bass,
// supersaw stabs, sixteenth arpeggio, snare-roll builds); deep house stays round and deep (sub bass,
// minor-ninth electric piano stabs, shaker, pad swells).
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {
namespace {

// Shared voice design for the stabs and the pad of electronic energy. The filter envelope scales
// with the cutoff, so the brighter sound also sweeps further: 1800 gives 2700, 900 gives 1350.
// Each call builds a new instrument, so the parts do not share one.
std::shared_ptr<Instrument> supersaw(double cutoff, double attack, double release) {
  return std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 5,
                                                         .detune_cents = 18,
                                                         .sub_level = 0.2,
                                                         .cutoff_hz = cutoff,
                                                         .key_tracking = 0.3,
                                                         .resonance = 1.0,
                                                         .env_amount_hz = cutoff * 1.5,
                                                         .env_decay = 0.25,
                                                         .attack = attack,
                                                         .decay = 0.4,
                                                         .sustain = 0.7,
                                                         .release = release});
}

}  // namespace

// Verses carry drums, bass and stabs; a break strips these back and builds tension; a chorus is
// the drop, where pad and arpeggio join. The bar loop treats the break first and leaves early, so
// everything after that exit can assume a steady beat. The kicks have to be complete before the
// score is assembled, because the ducking times are read from the drum part.
Score arrange_electronic_energy(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.0, 0.5};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Progression main = parse_progression("Am | F | C | G");
  // The break's own chords climb from F through G to Am, and the drop then starts on the Am of the
  // main progression.
  const Progression lift = parse_progression("F | G | Am | Am");
  const auto form = plan_form(layout.bars, 8, 6,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kChorus, 8}},
                              track.form);
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  // The drums set no duck amount, unlike the other parts here, which are meant to give way to the
  // kick.
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kElectronic, 0.8),
             .gain_db = -7,
             .reverb_send = 0.08,
             .seed = seed + 1};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kSynth, 0.7),
            .gain_db = -5,
            .duck = 0.7,
            .seed = seed + 2};
  Part stabs{.name = "stabs",
             .instrument = supersaw(1800, 0.005, 0.15),
             .gain_db = -6,
             .reverb_send = 0.3,
             .chorus = 0.5,
             .duck = 0.6,
             .highpass_hz = 180,
             .seed = seed + 3};
  Part pad{.name = "pad",
           .instrument = supersaw(900, 0.4, 0.8),
           .gain_db = -9,
           .reverb_send = 0.4,
           .chorus = 0.6,
           .duck = 0.7,
           .highpass_hz = 200,
           .seed = seed + 4};
  Part arp{.name = "arp",
           .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 2,
                                                                         .detune_cents = 8,
                                                                         .sub_level = 0,
                                                                         .cutoff_hz = 900,
                                                                         .key_tracking = 0.5,
                                                                         .resonance = 2.0,
                                                                         .env_amount_hz = 4500,
                                                                         .env_decay = 0.08,
                                                                         .attack = 0.002,
                                                                         .decay = 0.12,
                                                                         .sustain = 0.3,
                                                                         .release = 0.08}),
           .gain_db = -5,
           .pan = 0.2,
           .reverb_send = 0.25,
           .duck = 0.3,
           .seed = seed + 5};
  PartWriter drum_w(grid, drums, seed + 11, 0, 0.08);
  PartWriter bass_w(grid, bass, seed + 12);
  PartWriter stabs_w(grid, stabs, seed + 13);
  PartWriter pad_w(grid, pad, seed + 14);
  PartWriter arp_w(grid, arp, seed + 15);

  // Stabs and pad sit in different registers, 67 against 60 or 64, so each keeps its own voicing
  // from chord to chord.
  std::vector<int> voicing, pad_voicing;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kBreak ? lift : main;
    const bool drop = s.kind == SectionKind::kChorus;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      const Chord chord = prog.in_bar(pb).front().chord;
      const int root = bass_pitch(chord, 33);
      // The form plans breaks of four bars, and the roll below is written for exactly these. A
      // fifth bar would have the pad alone.
      if (s.kind == SectionKind::kBreak) {
        // Build-up: pad and a snare roll that doubles its rate, then a beat of silence before the drop.
        hold_chord(pad_w, chord, bar * 4, 4, 64, 4, 0.6, pad_voicing);
        const int pos = pb;
        // The strokes go from 4 to 8 to 16 a bar, while the velocity climbs by 0.12: 0.35, 0.47,
        // 0.59. The fourth bar ignores this choice and uses its own pattern below.
        const char* roll = pos == 0 ? "x...x...x...x..." : pos == 1 ? "x.x.x.x.x.x.x.x." : "xxxxxxxxxxxxxxxx";
        if (pos < 3) drum_steps(drum_w, bar, Drum::kSnare, roll, 0.35 + 0.12 * pos);
        // Twelve strokes and four empty steps: the snare stops for the last beat. The bass is
        // silent for this whole bar, while the pad is held to its end.
        if (pos == 3) drum_steps(drum_w, bar, Drum::kSnare, "xxxxxxxxxxxx....", 0.75);
        if (pos < 3) bass_w.note(bar * 4, 3.5, root, 0.5);
        // Skips the kick, hats, claps, stabs and arpeggio, so the beat returns only with the next
        // section.
        continue;
      }
      drum_steps(drum_w, bar, Drum::kKick, "X...X...X...X...", 0.95);
      drum_steps(drum_w, bar, Drum::kOpenHat, "..x...x...x...x.",
                 s.kind == SectionKind::kIntro ? 0.35 : 0.55);
      if (s.kind != SectionKind::kIntro) drum_steps(drum_w, bar, Drum::kClap, "....x.......x...", 0.8);
      if (drop || s.index > 0) drum_steps(drum_w, bar, Drum::kClosedHat, "xoxoxoxoxoxoxoxo", 0.4);
      // An extra clap figure on steps 12, 14 and 15 announces the next section; the outro has none
      // to announce. The intro gets it too, although it has no regular claps.
      if (s.last_bar(bar) && s.kind != SectionKind::kOutro) {
        drum_steps(drum_w, bar, Drum::kClap, "............x.xx", 0.6);
      }
      // One crash marks the arrival of a verse or a drop, on its first bar only.
      if (pb == 0 && (drop || s.kind == SectionKind::kVerse))
        drum_w.note(bar * 4, 2, drum_pitch(Drum::kCrash), 0.55);
      // Rolling bass on the off-beat sixteenths, an octave jump in the drop.
      for (int beat = 0; beat < 4; ++beat) {
        // Starting at 1 leaves the first sixteenth of every beat to the kick, which makes twelve
        // bass notes a bar. The middle one is the loudest, and in the drop it jumps an octave: a
        // root of 33 plays 33, 45, 33.
        for (int k = 1; k < 4; ++k) {
          const int pitch = drop && k == 2 ? root + 12 : root;
          bass_w.note(bar * 4 + beat + k * 0.25, 0.2, pitch, k == 2 ? 0.85 : 0.65);
        }
      }
      if (s.kind == SectionKind::kVerse || drop) {
        // Stabs on the "and" of beats, pad underneath in the drop.
        const std::vector<Hit> stab_rhythm{
            {0.5, 0.3, 0.7}, {1.5, 0.3, 0.6}, {2.5, 0.3, 0.7}, {3.25, 0.5, 0.6}};
        // Stabs come after the bass and use the same section-relative bar, so both follow the same
        // chord. The final argument holds them back in a verse to leave the drop room to grow.
        comp_bar(stabs_w, prog, pb, bar, stab_rhythm, 67, 4, false, voicing, drop ? 1.0 : 0.75);
      }
      if (drop) {
        hold_chord(pad_w, chord, bar * 4, 4, 60, 4, 0.5, pad_voicing);
        // The empty previous voicing makes the arpeggio's tones depend on the chord alone, not on
        // the bars before.
        const auto tones = voice_chord(chord, 76, {}, 4);
        // Sixteen entries, one per sixteenth of the bar, with indices up to 3, so four tones are
        // required from voice_chord.
        static const int kOrder[] = {0, 1, 2, 3, 2, 1, 3, 1, 0, 2, 1, 3, 2, 3, 1, 2};
        for (int k = 0; k < 16; ++k) {
          // Steps 7 and 15, the last of each half bar, are raised an octave: step 7 plays tone 1
          // plus 12. The accent falls on steps 0, 4, 8 and 12, the beats themselves.
          arp_w.note(bar * 4 + k * 0.25, 0.2, tones[kOrder[k]] + (k % 8 == 7 ? 12 : 0),
                     k % 4 == 0 ? 0.75 : 0.55);
        }
      }
    }
  }
  const double end = layout.bars * 4.0;
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  drum_w.note(end, 1, drum_pitch(Drum::kKick), 0.9);
  drum_w.note(end, 2, drum_pitch(Drum::kCrash), 0.6);
  // Only the pad is held for the whole tail. Kick, crash, stab and bass are short, so the track
  // ends on a hit that dies away into the pad.
  hold_chord(pad_w, parse_chord("Am"), end, hold, 60, 4, 0.55, pad_voicing);
  hold_chord(stabs_w, parse_chord("Am"), end, 1.5, 67, 4, 0.6, voicing);
  bass_w.note(end, 2, 33, 0.8);

  Score score = start_score(layout);
  // Has to stay between the last drum note and the move below: earlier it would miss the closing
  // kick, later it would read a part whose contents are gone.
  score.kick_times = kick_times(drums);
  score.duck_recovery = 0.11;
  score.reverb = {.room = 0.6, .damping = 0.35, .predelay = 0.01};
  score.parts = {std::move(drums), std::move(bass), std::move(stabs), std::move(pad), std::move(arp)};
  return score;
}

// Kick, hats and bass carry the track, and the section kind adds layers: claps and stabs outside
// the breaks, pad in choruses and breaks, bell melody in choruses. The harmony and the closing
// notes are written out around G minor, while the melody also gets track.key, so that key has to
// suit them.
Score arrange_deep_house(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.15, 0.25};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  const Progression main = parse_progression("Gm9 | Cm9 | Ebmaj7 | Dm7");
  // Alternative harmony for later choruses. It begins on Ebmaj7 instead of the home chord, and
  // stays on Cm9 for its last two bars.
  const Progression alt = parse_progression("Ebmaj7 | Dm7 | Cm9 | Cm9");
  const auto form = plan_form(layout.bars, 8, 6,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8}},
                              track.form);
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kElectronic, 0.45),
             .gain_db = -8,
             .reverb_send = 0.1,
             .seed = seed + 1};
  // A duck amount is set on every part but the drums and the bell, with the bass at 0.5 and the
  // keys lighter at 0.35.
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kSub),
            .gain_db = -6,
            .duck = 0.5,
            .seed = seed + 2};
  Part keys{.name = "keys",
            .instrument = std::make_shared<ElectricPiano>(0.55, 0.2),
            .gain_db = 0,
            .pan = -0.1,
            .reverb_send = 0.3,
            .chorus = 0.4,
            .duck = 0.35,
            .seed = seed + 3};
  Part pad{.name = "pad",
           .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 3,
                                                                         .detune_cents = 10,
                                                                         .sub_level = 0.1,
                                                                         .cutoff_hz = 700,
                                                                         .key_tracking = 0.2,
                                                                         .resonance = 0.8,
                                                                         .attack = 1.2,
                                                                         .decay = 1.0,
                                                                         .sustain = 0.9,
                                                                         .release = 1.2}),
           .gain_db = -6,
           .reverb_send = 0.4,
           .chorus = 0.7,
           .duck = 0.6,
           .highpass_hz = 150,
           .seed = seed + 4};
  Part bell{.name = "bell",
            .instrument = std::make_shared<Mallet>(MalletKind::kBell),
            .gain_db = -5,
            .pan = 0.3,
            .reverb_send = 0.45,
            .seed = seed + 5};
  PartWriter drum_w(grid, drums, seed + 11, 2, 0.1);
  PartWriter bass_w(grid, bass, seed + 12, 2, 0.05);
  PartWriter keys_w(grid, keys, seed + 13, 3, 0.1);
  PartWriter pad_w(grid, pad, seed + 14);
  PartWriter bell_w(grid, bell, seed + 15, 4, 0.1);

  // Syncopated organ-like stabs: the deep-house "push".
  const std::vector<std::vector<Hit>> stabs{
      {{0.75, 0.4, 0.55}, {2.5, 0.6, 0.5}},
      {{0.5, 0.3, 0.5}, {1.75, 0.4, 0.55}, {3.0, 0.6, 0.45}},
  };
  std::vector<int> voicing, pad_voicing;
  for (const Section& s : form) {
    // A chorus with index 0 still uses the main progression. Everything in the section reads prog,
    // so the bass, stabs, pad and melody change harmony together.
    const Progression& prog = s.kind == SectionKind::kChorus && s.index > 0 ? alt : main;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      // Taking the first chord is enough because both progressions have one chord to the bar. A
      // bar with two would lose its second in the bass and the pad.
      const Chord chord = prog.in_bar(pb).front().chord;
      const int root = bass_pitch(chord, 31);
      const bool breakdown = s.kind == SectionKind::kBreak;
      if (!breakdown) drum_steps(drum_w, bar, Drum::kKick, "X...X...X...X...", 0.85);
      // The hats go on through the break at a lower level, keeping time while the kick is out.
      drum_steps(drum_w, bar, Drum::kOpenHat, "..x...x...x...x.", breakdown ? 0.3 : 0.45);
      if (s.kind != SectionKind::kIntro && !breakdown)
        drum_steps(drum_w, bar, Drum::kClap, "....x.......x...", 0.6);
      // This test does not look at the break, so a break or an outro with an index above 0 keeps
      // its shaker.
      if (s.kind == SectionKind::kChorus || s.index > 0) {
        drum_steps(drum_w, bar, Drum::kShaker, "oxoxoxoxoxoxoxox", 0.4);
      }
      // A rim fill on steps 10, 13 and 15, that is beats 2.5, 3.25 and 3.75, turns towards the
      // next section; breaks end without it.
      if (s.last_bar(bar) && !breakdown) drum_steps(drum_w, bar, Drum::kRim, "..........x..x.x", 0.45);
      // In an intro the bass waits for the fifth bar, and an intro of four bars or fewer goes
      // without it. Other sections, the break included, have it from their first bar.
      if (s.kind != SectionKind::kIntro || pb >= 4) {
        // Deep bass: root on the one, syncopated pushes, a passing fifth.
        bass_w.note(bar * 4, 0.7, root, 0.85);
        bass_w.note(bar * 4 + 1.5, 0.4, root, 0.65);
        bass_w.note(bar * 4 + 2.75, 0.5, root + 7, 0.6);
        // The last push alternates over two bars: from a root of 31 it plays 41 on even bars and
        // 43, the octave, on odd ones.
        bass_w.note(bar * 4 + 3.5, 0.4, root + (pb % 2 ? 12 : 10), 0.6);
      }
      // The two stab rhythms alternate with the same parity as the bass push, so keys and bass
      // form one two-bar figure.
      if (!breakdown) comp_bar(keys_w, prog, pb, bar, stabs[pb % 2], 62, 4, false, voicing);
      // In a chorus the pad fills out the stabs; in a break it replaces them as the only chords.
      // Its voicing stays separate from that of the keys, since the two are held in different
      // registers.
      if (s.kind == SectionKind::kChorus || breakdown)
        hold_chord(pad_w, chord, bar * 4, 4, 67, 3, 0.55, pad_voicing, true);
    }
    // The bell is heard in choruses alone and is the only user of rng, so changes to the groove do
    // not alter its draws.
    if (s.kind == SectionKind::kChorus) {
      MelodyStyle style{.low = 70,
                        .high = 86,
                        .slot = 0.5,
                        .density = 0.35,
                        .sustain = 0.9,
                        .velocity = 0.6,
                        .pentatonic = true,
                        .rest_chance = 0.3};
      write_melody(bell_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  drum_w.note(end, 1, drum_pitch(Drum::kKick), 0.8);
  hold_chord(keys_w, parse_chord("Gm9"), end, hold, 62, 5, 0.5, voicing);
  hold_chord(pad_w, parse_chord("Gm9"), end, hold, 67, 3, 0.5, pad_voicing, true);
  // The bass gives a short G, 31, under the Gm9 that keys and pad hold through the tail.
  bass_w.note(end, 1.5, 31, 0.8);

  Score score = start_score(layout);
  // Read after the closing kick and before drums is moved from, so that this last kick is among
  // the times and the part still has its notes.
  score.kick_times = kick_times(drums);
  // Longer than the 0.11 of electronic energy, in keeping with the slower, rounder pumping of this
  // style.
  score.duck_recovery = 0.14;
  score.reverb = {.room = 0.7, .damping = 0.45, .predelay = 0.015};
  score.parts = {std::move(drums), std::move(bass), std::move(keys), std::move(pad), std::move(bell)};
  return score;
}

}  // namespace audiogen
