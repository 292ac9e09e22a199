// Lounge, two moods: the candle-lit dinner (D minor, sustained electric piano, string pad, fingered
// bass, rim and shaker) and the grand hotel (F major, arpeggiated piano over strings, upright bass in
// two, brushes). Both sparse and soft.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {
namespace {

// Builds a new instrument on every call, so the two lounges share the settings but not an object.
// Changing a value here alters the strings in both arrangements.
std::shared_ptr<Instrument> string_pad() {
  // Designated initialisers have to follow the order in which the struct declares its members, so
  // a new setting must go in at its declared place. The slow attack of 0.9 lets chords fade in
  // under the piano.
  return std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 3,
                                                         .detune_cents = 9,
                                                         .sub_level = 0.1,
                                                         .cutoff_hz = 1400,
                                                         .key_tracking = 0.3,
                                                         .resonance = 0.7,
                                                         .attack = 0.9,
                                                         .decay = 1.0,
                                                         .sustain = 0.85,
                                                         .release = 1.2,
                                                         .vibrato_hz = 4.8,
                                                         .vibrato_cents = 6});
}

}  // namespace

Score arrange_dinner_lounge(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.25, 0.25};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  // The fourth bar is split between A7sus4 and A7, so the suspension resolves within the bar
  // before the loop returns to Dm9.
  const Progression verse = parse_progression("Dm9 | Bbmaj7 | Gm9 | A7sus4 A7");
  const Progression chorus = parse_progression("Gm9 | C9 | Fmaj7 | Bbmaj7 | Em7b5 | A7b9 | Dm9 | Dm9");
  // The sections add up to 36 bars. The break follows the first chorus and leads into a second
  // verse, which is the one that gets a melody.
  const auto form = plan_form(layout.bars, 4, 3,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8}},
                              track.form);
  // Parts use offsets 1 to 5 and writers 11 to 15. Keep a new part's offsets outside those already
  // taken, so that it starts from its own seed.
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part piano{.name = "piano",
             .instrument = std::make_shared<ElectricPiano>(0.25, 0.2),
             .gain_db = -1,
             .pan = -0.2,
             .reverb_send = 0.3,
             .seed = seed + 1};
  Part pad{.name = "strings",
           .instrument = string_pad(),
           .gain_db = -6,
           .pan = 0.15,
           .reverb_send = 0.4,
           .chorus = 0.5,
           .seed = seed + 2};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kFingered, 0.2),
            .gain_db = -3,
            .reverb_send = 0.05,
            .seed = seed + 3};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kBrushes, 0.3),
             .gain_db = -4,
             .pan = 0.1,
             .reverb_send = 0.25,
             .seed = seed + 4};
  Part vibes{.name = "vibes",
             .instrument = std::make_shared<Mallet>(MalletKind::kVibraphone),
             .gain_db = 0,
             .pan = 0.35,
             .reverb_send = 0.35,
             .seed = seed + 5};
  PartWriter piano_w(grid, piano, seed + 11, 8, 0.1);
  PartWriter pad_w(grid, pad, seed + 12);
  PartWriter bass_w(grid, bass, seed + 13, 4, 0.06);
  PartWriter drum_w(grid, drums, seed + 14, 3, 0.15);
  PartWriter vibes_w(grid, vibes, seed + 15, 6, 0.1);

  // Long, overlapping-free chords: the first rhythm ends one at 2.8 and starts the next at 3, and
  // the last holds a single chord for 3.8 of the bar's 4 beats.
  const std::vector<std::vector<Hit>> comps{
      {{0, 2.8, 0.5}, {3, 0.9, 0.35}},
      {{0, 1.4, 0.5}, {1.5, 2.3, 0.42}},
      {{0, 3.8, 0.5}},
  };
  // Piano and strings each remember their own last chord, as they are voiced around different
  // centres, 60 and 67.
  std::vector<int> voicing, pad_voicing;
  for (const Section& s : form) {
    // Intro and break share the verse harmony, so only the chorus changes the progression.
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    const double level = s.kind == SectionKind::kIntro || s.kind == SectionKind::kBreak ? 0.8 : 1.0;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      // The 3 is the number of rhythms in comps and has to change along with it. The choice is
      // redrawn for each bar, before the section's melody takes its draws from the same generator.
      comp_bar(piano_w, prog, pb, bar, comps[rng.below(3)], 60, 4, false, voicing, level);
      // The intro is left to the piano alone: strings and bass wait here, and the drums are
      // skipped further down.
      if (s.kind != SectionKind::kIntro) {
        const auto chords = prog.in_bar(pb);
        for (const auto& span : chords) {
          // Strings enter for the chorus and the break, so the verses stay thin and the chorus has
          // room to grow.
          if (s.kind == SectionKind::kChorus || s.kind == SectionKind::kBreak) {
            hold_chord(pad_w, span.chord, bar * 4 + span.beat, span.length, 67, 3, 0.55, pad_voicing, true);
          }
          const int root = bass_pitch(span.chord, 33);
          // The length scales with the chord: 1.8 beats for a full bar, 0.9 for half a bar,
          // leaving air after the note in both cases.
          bass_w.note(bar * 4 + span.beat, span.length * 0.45, root, 0.8);
          // A full-bar chord gets a second note a fifth up, at beat 2.5 and lasting until 3.8.
          // Half-bar chords are too short for it; at 2.5 it would sound under the next chord.
          if (span.length >= 4) bass_w.note(bar * 4 + span.beat + 2.5, 1.3, root + 7, 0.65);
        }
      }
      if (s.kind == SectionKind::kIntro) continue;
      // Eight characters per bar, so position 6 is beat 3 counting from 0. The break keeps the
      // downbeat and drops that second kick.
      drum_steps(drum_w, bar, Drum::kKick, s.kind == SectionKind::kBreak ? "x......." : "x.....o.", 0.5);
      drum_steps(drum_w, bar, Drum::kRim, "......x.", 0.45);
      // Sixteen characters give a sixteenth-note shaker, while the eight-character patterns around
      // it move in eighths. Leaving it out of the break is what makes that section feel still.
      if (s.kind != SectionKind::kBreak) drum_steps(drum_w, bar, Drum::kShaker, "oxoxoxoxoxoxoxox", 0.3);
      drum_w.note(bar * 4, 4, drum_pitch(Drum::kBrushSweep), 0.4);
      // Two soft rim taps on the last two sixteenths lead into the next section; the break passes
      // on without them.
      if (s.last_bar(bar) && s.kind != SectionKind::kBreak) {
        drum_w.note(bar * 4 + 3.5, 0.25, drum_pitch(Drum::kRim), 0.35);
        drum_w.note(bar * 4 + 3.75, 0.25, drum_pitch(Drum::kRim), 0.3);
      }
    }
    // Index counts from 0 within a kind of section, so the first verse stays without a tune while
    // all choruses and later verses have one.
    if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 0)) {
      // The range D4 to G5 lies above the bass, and a low density with a 0.3 rest chance keeps the
      // tune sparse.
      MelodyStyle style{.low = 62,
                        .high = 79,
                        .slot = 0.5,
                        .density = 0.32,
                        .sustain = 0.95,
                        .velocity = 0.62,
                        .rest_chance = 0.3};
      write_melody(vibes_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  // The tail is given in seconds but notes are written in beats, so it is divided by the length of
  // a beat.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  // Still passes the running voicing, so the final chord continues from the last one played. It
  // grows from the usual four notes to five.
  hold_chord(piano_w, parse_chord("Dm9"), end, hold, 60, 5, 0.5, voicing);
  hold_chord(pad_w, parse_chord("Dm9"), end, hold, 67, 3, 0.5, pad_voicing, true);
  // Pitch 38 is D2, the root of the closing Dm9.
  bass_w.note(end, hold, 38, 0.75);
  drum_w.note(end, 0.5, drum_pitch(Drum::kRide), 0.3);

  Score score = start_score(layout);
  score.reverb = {.room = 0.75, .damping = 0.55, .predelay = 0.025};
  // Comes last on purpose: once the parts are moved out, their writers have nothing valid to write
  // to.
  score.parts = {std::move(piano), std::move(pad), std::move(bass), std::move(drums), std::move(vibes)};
  return score;
}

Score arrange_elegant_lounge(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.3, 0.5};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  const Progression verse = parse_progression("Fmaj9 | Dm9 | Gm9 | C9sus4");
  // Eight bars, matching a planned chorus. Only the fourth is split, where C7sus4 resolves to C7.
  const Progression chorus =
      parse_progression("Bbmaj7 | Am7 | Gm7 | C7sus4 C7 | Fmaj7 | D7b9 | Gm9 | C9sus4");
  // Also 36 bars, but the break is framed by two choruses and the verse returns at the end to calm
  // the piece down.
  const auto form = plan_form(layout.bars, 4, 3,
                              {{SectionKind::kVerse, 8},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kBreak, 4},
                               {SectionKind::kChorus, 8},
                               {SectionKind::kVerse, 8}},
                              track.form);
  const uint64_t seed = track.arrangement_seed();
  Rng rng(seed);

  Part piano{.name = "piano",
             .instrument = std::make_shared<ElectricPiano>(0.3, 0.35),
             .gain_db = -2,
             .pan = -0.15,
             .reverb_send = 0.3,
             .seed = seed + 1};
  Part strings{.name = "strings",
               .instrument = string_pad(),
               .gain_db = -8,
               .pan = 0.1,
               .reverb_send = 0.45,
               .chorus = 0.6,
               .seed = seed + 2};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kUpright),
            .gain_db = -8,
            .reverb_send = 0.05,
            .seed = seed + 3};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(KitStyle::kBrushes, 0.35),
             .gain_db = -4,
             .pan = -0.1,
             .reverb_send = 0.25,
             .seed = seed + 4};
  Part lead{.name = "bells",
            .instrument = std::make_shared<Mallet>(MalletKind::kBell),
            .gain_db = -7,
            .pan = 0.3,
            .reverb_send = 0.4,
            .seed = seed + 5};
  PartWriter piano_w(grid, piano, seed + 11, 6, 0.12);
  PartWriter strings_w(grid, strings, seed + 12);
  PartWriter bass_w(grid, bass, seed + 13, 4, 0.06);
  PartWriter drum_w(grid, drums, seed + 14, 3, 0.15);
  PartWriter lead_w(grid, lead, seed + 15, 5, 0.1);

  // Kept outside the loops so that piano and strings each carry their last chord over bar lines
  // and section changes.
  std::vector<int> voicing, string_voicing;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus ? chorus : verse;
    // Only the break is softened; unlike the dinner arrangement, the intro plays at full level.
    const double level = s.kind == SectionKind::kBreak ? 0.75 : 1.0;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      // Broken chords in swung eighths, rising then turning back.
      for (const auto& span : prog.in_bar(pb)) {
        // The result replaces the previous voicing and feeds the next call. It needs four notes,
        // since the pattern below uses indices 0 to 3.
        voicing = voice_chord(span.chord, 64, voicing, 4, false);
        static const int kOrder[] = {0, 1, 2, 3, 2, 1, 3, 2};
        // Eight eighths for a full bar. A half-bar chord gets four, so it plays the rise 0, 1, 2,
        // 3 and changes before the turn back.
        const int steps = static_cast<int>(span.length * 2);
        for (int k = 0; k < steps; ++k) {
          const double vel = (k % 2 == 0 ? 0.5 : 0.38) * level;
          // Each note lasts a beat but the next comes after half of one, so neighbours overlap as
          // if pedalled. The last note of a full bar rings half a beat into the next.
          piano_w.note(bar * 4 + span.beat + k * 0.5, 1.0, voicing[kOrder[k % 8]], vel);
        }
        // Strings join in every section after the intro and follow the level, so they soften along
        // with the piano in the break.
        if (s.kind != SectionKind::kIntro) {
          hold_chord(strings_w, span.chord, bar * 4 + span.beat, span.length, 60, 4, 0.5 * level,
                     string_voicing, true);
        }
        if (s.kind != SectionKind::kIntro) {
          const int root = bass_pitch(span.chord, 29);
          // Capped at two beats so that a full-bar root, 1.8 beats long, is over before the fifth
          // enters on beat 2. The literal is 2.0 because std::min needs both arguments to have the
          // same type.
          bass_w.note(bar * 4 + span.beat, std::min(2.0, span.length) * 0.9, root, 0.8);
          if (span.length >= 4) bass_w.note(bar * 4 + span.beat + 2, 1.8, root + 7, 0.7);
        }
      }
      // Leaves the rest of an intro bar without drums; the piano above has already been written.
      if (s.kind == SectionKind::kIntro) continue;
      drum_w.note(bar * 4, 2, drum_pitch(Drum::kBrushSweep), 0.4 * level);
      drum_w.note(bar * 4 + 2, 2, drum_pitch(Drum::kBrushSweep), 0.35 * level);
      drum_steps(drum_w, bar, Drum::kBrushTap, "..x...x.", 0.45 * level);
      drum_steps(drum_w, bar, Drum::kKick, "x...o...", 0.45);
      // The quiet ride figure is kept for choruses, which sets them apart from the verses while
      // sweep, taps and kick stay the same.
      if (s.kind == SectionKind::kChorus) drum_steps(drum_w, bar, Drum::kRide, "x.xox.xo", 0.22);
    }
    if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 0)) {
      // C5 to F6 puts the bells above the piano, which is voiced around 64. The slot of 1.0 is
      // twice that of the dinner melody, giving a slower tune.
      MelodyStyle style{.low = 72,
                        .high = 89,
                        .slot = 1.0,
                        .density = 0.45,
                        .sustain = 1.0,
                        .velocity = 0.6,
                        .pentatonic = true,
                        .rest_chance = 0.25};
      write_melody(lead_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  const double end = layout.bars * 4.0;
  // For example, a 4-second tail at 60 bpm is 4 beats, and at 90 bpm it is 6.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(piano_w, parse_chord("Fmaj9"), end, hold, 64, 5, 0.5, voicing);
  hold_chord(strings_w, parse_chord("Fmaj9"), end, hold, 60, 4, 0.45, string_voicing, true);
  // F1, the root under the final Fmaj9.
  bass_w.note(end, hold, 29, 0.75);
  // One bell on C6, the fifth of the chord, struck half a beat after the others. With the same
  // hold, it also ends half a beat later.
  lead_w.note(end + 0.5, hold, 84, 0.4);

  Score score = start_score(layout);
  score.reverb = {.room = 0.8, .damping = 0.45, .predelay = 0.03};
  // All writing is finished by now; the local parts must not be touched after being moved.
  score.parts = {std::move(piano), std::move(strings), std::move(bass), std::move(drums), std::move(lead)};
  return score;
}

}  // namespace audiogen
