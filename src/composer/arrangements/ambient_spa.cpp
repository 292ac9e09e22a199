// Ambient spa: slow-breathing pads two bars per chord, a soft low drone, sparse pentatonic bells and a
// glassy arpeggio in the middle. No drums; the tempo only paces the chord changes and the bells.
#include <memory>

#include "../composer.h"
#include "../instruments.h"
#include "arrangements.h"

namespace audiogen {

// Notes go into the parts through their writers, section by section, and a closing chord is added
// in the tail after the last bar; only then are the parts moved into the score. The chords, the
// closing drone and the closing bell are written out in C, while the scattered bells take their
// tonic from track.key, so the two have to suit each other.
Score arrange_ambient_spa(const TrackSpec& track) {
  const Grid grid{static_cast<double>(track.bpm), 4, 0.0, 0.5};
  const Layout layout = fit_length(grid, track.length_seconds);
  const Key key = parse_key(track.key);
  const Progression prog = parse_progression("Cmaj9 | % | Am9 | % | Fmaj9 | % | Gsus4 | G");
  const Progression bridge = parse_progression("Fmaj7#11 | % | Em7 | % | Dm9 | % | Gsus2 | G");
  const auto form =
      plan_form(layout.bars, 4, 3, {{SectionKind::kVerse, 8}, {SectionKind::kChorus, 8}}, track.form);
  const uint64_t seed = track.arrangement_seed();
  // Only the bells draw from this generator. The draws are consumed in bar order, so adding or
  // skipping one shifts the bells that come after it, while the same seed repeats the same
  // choices.
  Rng rng(seed);

  Part pad{.name = "pad",
           .instrument = std::make_shared<Subtractive>(SubtractiveParams{.oscillators = 3,
                                                                         .detune_cents = 7,
                                                                         .sub_level = 0.15,
                                                                         .cutoff_hz = 950,
                                                                         .key_tracking = 0.2,
                                                                         .resonance = 0.6,
                                                                         .attack = 2.2,
                                                                         .decay = 2.0,
                                                                         .sustain = 0.9,
                                                                         .release = 2.5,
                                                                         .vibrato_hz = 0.25,
                                                                         .vibrato_cents = 4}),
           .gain_db = -2,
           .reverb_send = 0.5,
           .chorus = 0.8,
           .seed = seed + 1};
  Part drone{.name = "drone",
             .instrument = std::make_shared<Bass>(BassKind::kSub),
             .gain_db = -12,
             .reverb_send = 0.0,
             .seed = seed + 2};
  Part bells{.name = "bells",
             .instrument = std::make_shared<Mallet>(MalletKind::kBell),
             .gain_db = -6,
             .pan = 0.25,
             .reverb_send = 0.6,
             .seed = seed + 3};
  Part glass{.name = "glass",
             .instrument = std::make_shared<Mallet>(MalletKind::kMarimba),
             .gain_db = -7,
             .pan = -0.3,
             .reverb_send = 0.6,
             .chorus = 0.5,
             .seed = seed + 4};
  PartWriter pad_w(grid, pad, seed + 11);
  PartWriter drone_w(grid, drone, seed + 12);
  PartWriter bells_w(grid, bells, seed + 13, 20, 0.2);
  PartWriter glass_w(grid, glass, seed + 14, 10, 0.15);

  const std::vector<int> pentatonic{0, 2, 4, 7, 9};
  std::vector<int> voicing;
  for (const Section& s : form) {
    const Progression& p = s.kind == SectionKind::kChorus ? bridge : prog;
    for (int bar = s.start_bar; bar < s.start_bar + s.bars; ++bar) {
      const int pb = bar - s.start_bar;
      const auto chords = p.in_bar(pb);
      // The even-bar test comes first, so bar -1 is never asked for when pb is 0. An odd bar
      // starts a new chord only if its symbol differs: in prog, bar 1 repeats Cmaj9 and is passed
      // over, but bar 7 changes from Gsus4 to G.
      const bool changes =
          pb % 2 == 0 || p.in_bar(pb - 1).front().chord.symbol != chords.front().chord.symbol;
      if (changes) {
        // Hold through a repeated bar ("%") so the pad breathes over two bars.
        const bool repeated = p.in_bar(pb + 1).front().chord.symbol == chords.front().chord.symbol;
        // Eight beats cover a repeated pair such as the two Cmaj9 bars, four a lone bar such as
        // Gsus4. The pad gets half a beat more, 8.5 or 4.5, to overlap the next chord; the drone
        // is written without that overlap.
        const double length = repeated ? 8.0 : 4.0;
        hold_chord(pad_w, chords.front().chord, bar * 4, length + 0.5, 60, 4, 0.55, voicing);
        drone_w.note(bar * 4, length, bass_pitch(chords.front().chord, 36), 0.5);
      }
      // Bells: a few notes of the pentatonic scale, never on a fixed pattern.
      if (s.kind != SectionKind::kIntro) {
        for (int beat = 0; beat < 4; ++beat) {
          if (!rng.chance(s.kind == SectionKind::kChorus ? 0.35 : 0.22)) continue;
          // Adding the degree to the tonic can pass the octave: 9 + 7 = 16 wraps to pitch class 4.
          // The 5 must match the length of pentatonic.
          const int pc = (key.tonic + pentatonic[rng.below(5)]) % 12;
          bells_w.note(bar * 4 + beat + (rng.chance(0.3) ? 0.5 : 0.0), 2, place_in_range(pc, 76), 0.5);
        }
      }
      if (s.kind == SectionKind::kChorus || (s.kind == SectionKind::kVerse && s.index > 0)) {
        const auto tones = voice_chord(chords.front().chord, 74, {}, 4);
        static const int kOrder[] = {0, 2, 1, 3, 2, 1};
        // Six notes in four beats start 2/3 of a beat apart, at 0, 0.67, 1.33 and so on, and at
        // 1.2 beats long each rings into the next. kOrder reaches index 3, so voice_chord has to
        // return at least four tones.
        for (int k = 0; k < 6; ++k) glass_w.note(bar * 4 + k * (4.0 / 6.0), 1.2, tones[kOrder[k]], 0.45);
      }
    }
  }
  const double end = layout.bars * 4.0;
  // The tail is measured in seconds but notes in beats: at 60 beats per minute a six-second tail
  // is 6 beats, at 120 it is 12.
  const double hold = layout.tail_seconds / grid.seconds_per_beat();
  hold_chord(pad_w, parse_chord("Cmaj9"), end, hold, 60, 4, 0.5, voicing);
  drone_w.note(end, hold, 36, 0.45);
  bells_w.note(end + 0.5, hold, 79, 0.45);

  Score score = start_score(layout);
  score.fade_in_seconds = 1.0;
  score.reverb = {.room = 0.92, .damping = 0.3, .predelay = 0.04};
  score.parts = {std::move(pad), std::move(drone), std::move(bells), std::move(glass)};
  return score;
}

}  // namespace audiogen
