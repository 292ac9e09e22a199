/*
 * Checks how beats become seconds, how bars fill a track length and a form, and what a melody may
 * contain. The Grid does the conversion, fit_length uses it to split a length into whole bars plus
 * a ringing tail, and plan_form divides a bar count into sections. The melody case joins the
 * pieces: a PartWriter fills a Part through a Grid, with a fixed random seed so that a failure
 * repeats.
 */
#include "composer/composer.h"

#include <gtest/gtest.h>

#include "composer/catalogue.h"

namespace audiogen {
namespace {

TEST(Grid, StraightBeatsFallOnTheTempo) {
  const Grid grid{120, 4, 0.0, 0.5};
  EXPECT_DOUBLE_EQ(grid.time(0), 0.0);
  EXPECT_DOUBLE_EQ(grid.time(1), 0.5);
  EXPECT_DOUBLE_EQ(grid.time(4.5), 2.25);
}

TEST(Grid, SwingDelaysOnlyTheOffBeat) {
  const Grid grid{60, 4, 1.0, 0.5};  // full triplet swing on eighths
  EXPECT_DOUBLE_EQ(grid.time(3.0), 3.0);
  EXPECT_NEAR(grid.time(3.5), 3.0 + 2.0 / 3.0, 1e-12);
  EXPECT_NEAR(grid.time(3.25), 3.0 + 1.0 / 3.0, 1e-12);  // halfway to the swung off-beat
  const Grid sixteenths{60, 4, 1.0, 0.25};
  EXPECT_DOUBLE_EQ(sixteenths.time(0.5), 0.5);
  EXPECT_NEAR(sixteenths.time(0.75), 0.5 + 1.0 / 3.0, 1e-12);  // two thirds of the eighth
}

TEST(Layout, WholeBarsThenARingingEndingOfTheTargetLength) {
  for (const TrackSpec& track : catalogue()) {
    const Grid grid{static_cast<double>(track.bpm), 4, 0, 0.5};
    const Layout layout = fit_length(grid, track.length_seconds);
    EXPECT_DOUBLE_EQ(layout.length_seconds, track.length_seconds) << track.file;
    EXPECT_NEAR(layout.bars * grid.bar_seconds() + layout.tail_seconds, track.length_seconds, 1e-9);
    EXPECT_GE(layout.tail_seconds, 2.5) << track.file;
    // A tail this short means no further whole bar would have fitted. At 120 BPM a bar lasts 2 s,
    // so the tail lies from 2.5 s up to, but not including, 4.5 s.
    EXPECT_LT(layout.tail_seconds, 2.5 + grid.bar_seconds()) << track.file;
  }
}

TEST(Form, SectionsTileTheBarsWithoutStubs) {
  for (int total : {23, 38, 50, 154}) {
    const auto form = plan_form(
        total, 4, 3, {{SectionKind::kVerse, 8}, {SectionKind::kChorus, 8}, {SectionKind::kBreak, 4}});
    int bar = 0;
    for (const Section& s : form) {
      EXPECT_EQ(s.start_bar, bar) << total;
      EXPECT_GE(s.bars, 2) << total;
      bar += s.bars;
    }
    EXPECT_EQ(bar, total);
    EXPECT_EQ(form.front().kind, SectionKind::kIntro);
    EXPECT_EQ(form.back().kind, SectionKind::kOutro);
  }
}

TEST(Melody, StaysInRangeAndInTheKeyAndEndsOnTheTonic) {
  const Key key = parse_key("F");
  const Progression prog = parse_progression("Fmaj7 | Dm7 | Gm7 | C7");
  Part part;
  const Grid grid{100, 4, 0, 0.5};
  PartWriter writer(grid, part, 1);
  Rng rng(5);
  const MelodyStyle style{.low = 65, .high = 84};
  write_melody(writer, prog, key, 0, 8, 0, style, rng);
  ASSERT_GT(part.notes.size(), 8u);
  for (const Note& n : part.notes) {
    EXPECT_GE(n.pitch, 65);
    EXPECT_LE(n.pitch, 84);
    EXPECT_TRUE(key.contains(static_cast<int>(n.pitch))) << n.pitch;
    // Eight bars of four beats end at beat 32, which is 19.2 s at 100 BPM; no note may start there
    // or later.
    EXPECT_LT(n.time, grid.time(32));
  }
  // Only the pitch class counts, so the last note may be 65 or 77: both leave 5, which is F.
  EXPECT_EQ(static_cast<int>(part.notes.back().pitch) % 12, key.tonic);
}

}  // namespace
}  // namespace audiogen
