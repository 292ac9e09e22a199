// Indie pop and dream pop: guitar-like arpeggios over a pop drum kit and eighth-note bass. Indie pop is
// bright and tight (strummed choruses, tambourine, a plucky lead); dream pop is washed in chorus and
// reverb, slower to build, with a long form of verses, choruses, a bridge and an instrumental.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {
namespace {

// Carries what separates the two styles through one shared arranger. The public functions fill it
// by position, so reordering the fields means changing both initialisers as well.
struct IndieFlavour {
  // Switches sounds, levels, form and drum patterns as well as harmony, so a change made under one
  // value leaves the other style alone.
  bool dreamy;
  // Also heard under the intro, since any section that is neither a chorus nor a break falls back
  // to this progression.
  Progression verse;
  Progression chorus;
  Progression bridge;
  // A chord symbol kept as text and parsed after the last section, where guitar, pad and bass all
  // take their final notes from it.
  std::string ending;
};

// The voicing is both input and output: the previous chord's notes go into voice_chord and the new
// ones replace them for the next call. The caller must therefore keep one vector per instrument
// alive between chords.
void arpeggiate(PartWriter& out, const Chord& chord, double beat, double beats, int center, double velocity,
                std::vector<int>& voicing) {
  voicing = voice_chord(chord, center, voicing, 4);
  // Indices into the voicing, so voice_chord has to return at least four notes. A four-beat chord
  // runs through all eight entries, while a two-beat chord stops after 0, 2, 1, 3 and still
  // touches each voice once.
  static const int kOrder[] = {0, 2, 1, 3, 2, 1, 3, 2};
  // Two eighth notes per beat, rounded down: 4 beats give 8 steps, and a span shorter than half a
  // beat gives none.
  const int steps = static_cast<int>(beats * 2);
  for (int k = 0; k < steps; ++k) {
    // Notes last 1.5 beats but start 0.5 apart, so up to three ring together like a held guitar
    // shape. The last note of a four-beat chord starts at 3.5 and rings until 5, a beat into the
    // next chord. Off-beats drop to 80 percent, for example 0.6 to 0.48.
    out.note(beat + k * 0.5, 1.5, voicing[kOrder[k % 8]], velocity * (k % 2 == 0 ? 1.0 : 0.8));
  }
}

Score arrange_indie(const TrackSpec& track, const IndieFlavour& f) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.0, 0.5};
  // The bar count sizes the form and fixes where the closing chord falls; the tail seconds set how
  // long that chord rings.
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  // The dream pop list adds up to 112 bars against 36 for indie pop. Its third verse matters
  // beyond length, because the lead is switched on by that verse's index.
  const auto form = f.dreamy ? plan_form(layout.bars, 8, 10,
                                         {{SectionKind::kVerse, 16},
                                          {SectionKind::kChorus, 16},
                                          {SectionKind::kVerse, 16},
                                          {SectionKind::kChorus, 16},
                                          {SectionKind::kBreak, 8},
                                          {SectionKind::kVerse, 16},
                                          {SectionKind::kChorus, 16},
                                          {SectionKind::kBreak, 8}},
                                         track.form)
                             : plan_form(layout.bars, 4, 4,
                                         {{SectionKind::kVerse, 8},
                                          {SectionKind::kChorus, 8},
                                          {SectionKind::kVerse, 8},
                                          {SectionKind::kBreak, 4},
                                          {SectionKind::kChorus, 8}},
                                         track.form);
  // Every part and writer below takes its own offset from this seed, so their random streams start
  // from different values. Reusing an offset would give two of them the same seed.
  const uint64_t seed = track.arrangement_seed();
  // Shared by the bass fifths and the melody writer. An extra draw anywhere shifts all later ones,
  // so it changes the melodies that follow even if their code is untouched.
  Rng rng(seed);

  Part guitar{
      .name = "guitar",
      .instrument = std::make_shared<PluckedString>(f.dreamy ? 0.55 : 0.75, f.dreamy ? 3.0 : 1.8, 1.0),
      .gain_db = f.dreamy ? 1.0 : 1.0,
      .pan = -0.3,
      .reverb_send = f.dreamy ? 0.45 : 0.2,
      .chorus = f.dreamy ? 0.9 : 0.3,
      .seed = seed + 1};
  // Written to in indie pop choruses and nowhere else; in dream pop this part reaches the score
  // without notes.
  Part strum{.name = "strum",
             .instrument = std::make_shared<PluckedString>(0.6, 1.2, 2.0),
             .gain_db = -4,
             .pan = 0.35,
             .reverb_send = 0.25,
             .chorus = 0.3,
             .seed = seed + 2};
  Part bass{.name = "bass",
            .instrument = std::make_shared<Bass>(BassKind::kFingered, f.dreamy ? 0.3 : 0.6),
            .gain_db = -6,
            .seed = seed + 3};
  Part drums{.name = "drums",
             .instrument = std::make_shared<DrumKit>(f.dreamy ? KitStyle::kElectronic : KitStyle::kAcoustic,
                                                     f.dreamy ? 0.4 : 0.7),
             .gain_db = f.dreamy ? -9.0 : -7.0,
             .reverb_send = f.dreamy ? 0.3 : 0.12,
             .seed = seed + 4};
  // The attack of 1.5 against 0.4 makes the dream pop pad swell in slowly. The 180 Hz high-pass
  // thins its low end, where the bass plays.
  Part pad{
      .name = "pad",
      .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 3,
                                                                    .detune_cents = 12,
                                                                    .sub_level = 0.1,
                                                                    .cutoff_hz = f.dreamy ? 1100.0 : 1600.0,
                                                                    .key_tracking = 0.3,
                                                                    .resonance = 0.7,
                                                                    .attack = f.dreamy ? 1.5 : 0.4,
                                                                    .decay = 1.0,
                                                                    .sustain = 0.85,
                                                                    .release = 1.2}),
      .gain_db = f.dreamy ? -7.0 : -9.0,
      .reverb_send = 0.5,
      .chorus = 0.7,
      .highpass_hz = 180,
      .seed = seed + 5};
  // One synth serves both characters: a fast attack with an 1800 Hz filter sweep plucks, while a
  // slower attack with a 300 Hz sweep and deeper vibrato sings.
  Part lead{.name = "lead",
            .instrument =
                std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 2,
                                                                .detune_cents = 6,
                                                                .sub_level = 0.4,
                                                                .cutoff_hz = f.dreamy ? 1500.0 : 2400.0,
                                                                .key_tracking = 0.6,
                                                                .resonance = 0.8,
                                                                .env_amount_hz = f.dreamy ? 300.0 : 1800.0,
                                                                .env_decay = 0.2,
                                                                .attack = f.dreamy ? 0.08 : 0.01,
                                                                .decay = 0.4,
                                                                .sustain = 0.6,
                                                                .release = f.dreamy ? 0.5 : 0.15,
                                                                .vibrato_hz = 5.0,
                                                                .vibrato_cents = f.dreamy ? 12.0 : 6.0}),
            .gain_db = -3,
            .pan = 0.15,
            .reverb_send = f.dreamy ? 0.5 : 0.25,
            .chorus = f.dreamy ? 0.5 : 0.0,
            .seed = seed + 6};
  // The writers fill the parts declared above, so all notes must be written before those parts are
  // moved into the score.
  PartWriter guitar_w(grid, guitar, seed + 11, 4, 0.1);
  PartWriter strum_w(grid, strum, seed + 12, 4, 0.1);
  PartWriter bass_w(grid, bass, seed + 13, 3, 0.06);
  PartWriter drum_w(grid, drums, seed + 14, 3, 0.12);
  PartWriter pad_w(grid, pad, seed + 15);
  PartWriter lead_w(grid, lead, seed + 16, 4, 0.08);

  // One voicing per chordal instrument, kept across bars and sections. The three sit around
  // different centres, so sharing a vector would make one instrument continue from another's
  // chord.
  std::vector<int> arp_voicing, strum_voicing, pad_voicing;
  for (const Section& s : form) {
    const Progression& prog = s.kind == SectionKind::kChorus  ? f.chorus
                              : s.kind == SectionKind::kBreak ? f.bridge
                                                              : f.verse;
    const bool chorus = s.kind == SectionKind::kChorus;
    const bool breakdown = s.kind == SectionKind::kBreak;
    // Dream pop's instrumental verse (the third) carries the lead instead of leaving room for a voice.
    const bool lead_section = chorus || (f.dreamy && s.kind == SectionKind::kVerse && s.index == 2);
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      // Counts from the start of the section, so the progression begins again with every section.
      // With start_bar 4, bar 6 reads progression bar 2.
      const int pb = bar - s.start_bar;
      const auto spans = prog.in_bar(pb);
      for (const auto& span : spans) {
        arpeggiate(guitar_w, span.chord, bar * 4 + span.beat, span.length, f.dreamy ? 66 : 64,
                   chorus ? 0.6 : 0.5, arp_voicing);
        // The pad marks the choruses in both styles and also fills the dream pop break, where
        // bass, kick and snare drop out.
        if (chorus || (f.dreamy && breakdown)) {
          hold_chord(pad_w, span.chord, bar * 4 + span.beat, span.length, 64, 4, 0.5, pad_voicing);
        }
        if (chorus && !f.dreamy) {
          // Strummed down-up pattern: the bright pop lift.
          const std::vector<Hit> rhythm{{0, 0.9, 0.6}, {1.5, 0.4, 0.45}, {2, 0.9, 0.55}, {3.5, 0.4, 0.45}};
          // Works on the whole bar rather than the span, although it sits in the span loop. It
          // runs once per bar because the indie pop chorus has a single chord in each bar; keep
          // that true when editing the progression.
          comp_bar(strum_w, prog, pb, bar, rhythm, 57, 5, false, strum_voicing);
        }
        // Indie pop holds the bass back for the whole intro. Dream pop brings it in halfway: in an
        // 8-bar intro, from pb 4.
        const bool bass_in = s.kind != SectionKind::kIntro || (f.dreamy && pb >= s.bars / 2);
        if (bass_in && !(breakdown && f.dreamy)) {
          const int root = bass_pitch(span.chord, 28);
          const int steps = static_cast<int>(span.length * 2);
          for (int k = 0; k < steps; ++k) {
            // Indie pop sometimes lifts the last eighth of a chord by a fifth, for example 28 to
            // 35, to push into the next one. The conditions short-circuit, so the generator is
            // drawn from on that last step and not at all in dream pop.
            const int pitch = (!f.dreamy && k == steps - 1 && rng.chance(0.3)) ? root + 7 : root;
            bass_w.note(bar * 4 + span.beat + k * 0.5, 0.42, pitch, k % 2 == 0 ? 0.8 : 0.62);
          }
        }
      }
      // Drums.
      if (s.kind == SectionKind::kIntro && pb < s.bars / 2) continue;
      // Soft eighth-note hats carry the dream pop break. The continue also skips the tom fill, so
      // the break ends without one.
      if (breakdown && f.dreamy) {
        drum_steps(drum_w, bar, Drum::kClosedHat, "x.x.x.x.x.x.x.x.", 0.25);
        continue;
      }
      // Each of the 16 characters is a quarter of a beat. Counting beats from 0, dream pop kicks
      // on 0, 2 and 2.5, the indie chorus on 0, 1.5, 2 and 2.5, and the indie verse on 0, 2 and
      // 3.5.
      const char* kick = f.dreamy ? "x.......x.x....." : (chorus ? "x.....x.x.x....." : "x.......x.....x.");
      drum_steps(drum_w, bar, Drum::kKick, kick, 0.8);
      // The second half of the intro gets kick and hats, and the backbeat waits for the first full
      // section.
      if (s.kind != SectionKind::kIntro) {
        drum_steps(drum_w, bar, f.dreamy ? Drum::kSnare : (chorus ? Drum::kSnare : Drum::kRim),
                   "....x.......x...", chorus ? 0.7 : 0.6);
      }
      drum_steps(drum_w, bar, Drum::kClosedHat, chorus ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.", 0.35);
      if (chorus && !f.dreamy) drum_steps(drum_w, bar, Drum::kShaker, "..x...x...x...x.", 0.45);
      if (pb == 0 && chorus) drum_w.note(bar * 4, 2, drum_pitch(Drum::kCrash), 0.5);
      // The fill lands on top of the normal pattern. Its lengths of 0.5, 0.25 and 0.25 use up the
      // last beat exactly, ending on the next bar line.
      if (s.last_bar(bar)) {
        drum_w.note(bar * 4 + 3, 0.5, drum_pitch(Drum::kHighTom), 0.55);
        drum_w.note(bar * 4 + 3.5, 0.25, drum_pitch(Drum::kLowTom), 0.55);
        drum_w.note(bar * 4 + 3.75, 0.25, drum_pitch(Drum::kLowTom), 0.5);
      }
    }
    if (lead_section) {
      MelodyStyle style{.low = f.dreamy ? 69 : 71,
                        .high = f.dreamy ? 86 : 88,
                        .slot = 0.5,
                        .density = f.dreamy ? 0.32 : 0.5,
                        .sustain = 0.92,
                        .velocity = 0.65,
                        .pentatonic = true,
                        .rest_chance = 0.2};
      // Runs once per section after its bars are written, so its random draws come after that
      // section's bass draws.
      write_melody(lead_w, prog, key, s.start_bar, s.bars, 0, style, rng);
    }
  }
  // The first beat after the form: 36 bars end at beat 144.
  const double end = layout.bars * 4.0;
  // Turns the tail into beats, the unit the writers take. At 120 bpm a beat is half a second, so a
  // 3-second tail becomes 6 beats.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  const Chord last = parse_chord(f.ending);
  hold_chord(guitar_w, last, end, hold, 62, 5, 0.5, arp_voicing);
  hold_chord(pad_w, last, end, hold, 64, 4, 0.45, pad_voicing);
  bass_w.note(end, hold, bass_pitch(last, 28), 0.75);
  drum_w.note(end, 1, drum_pitch(Drum::kKick), 0.7);
  drum_w.note(end, 2, drum_pitch(Drum::kCrash), 0.45);

  Score score = start_score(layout);
  score.reverb = f.dreamy ? ReverbSettings{.room = 0.9, .damping = 0.35, .predelay = 0.035}
                          : ReverbSettings{.room = 0.55, .damping = 0.45, .predelay = 0.015};
  // Must come after the last note. The local parts are moved from here, so neither they nor their
  // writers may be used again.
  score.parts = {std::move(guitar), std::move(strum), std::move(bass),
                 std::move(drums),  std::move(pad),   std::move(lead)};
  return score;
}

}  // namespace

// The verse and bridge loops are four bars and the chorus is eight, so a planned 8-bar verse plays
// its loop twice and an 8-bar chorus once.
Score arrange_indie_pop(const TrackSpec& track) {
  return arrange_indie(track, {false, parse_progression("E | C#m | A | B"),
                               parse_progression("A | B | G#m | C#m | A | B | E | E"),
                               parse_progression("C#m | A | E | B"), "Eadd9"});
}

// The loops have the same lengths as in indie pop but the sections are twice as long, so a planned
// 16-bar chorus goes round twice and an 8-bar break plays the bridge twice.
Score arrange_dream_pop(const TrackSpec& track) {
  return arrange_indie(track, {true, parse_progression("Amaj7 | F#m7 | Dmaj7 | E"),
                               parse_progression("Dmaj7 | A | E | F#m7 | Dmaj7 | A | Esus4 | E"),
                               parse_progression("Bm7 | Dmaj7 | F#m7 | Esus4"), "Aadd9"});
}

}  // namespace audiogen
