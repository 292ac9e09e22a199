/*
 * Feeds text symbols to the theory parsers and compares the results with pitch classes, counted in
 * semitones from C = 0 up to B = 11. Parsed chords then go on to voice_chord, which also takes the
 * voicing before, so one test carries each result into the next call. Malformed text has to throw
 * std::invalid_argument.
 */
#include "composer/theory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace audiogen {
namespace {

TEST(Theory, ParsesKeysOfTheCatalogue) {
  struct Case {
    const char* name;
    int tonic;
    bool minor;
  };
  for (const Case& c : {Case{"Bb", 10, false}, Case{"Dm", 2, true}, Case{"Am", 9, true}, Case{"C", 0, false},
                        Case{"E", 4, false}, Case{"Db", 1, false}, Case{"C#m", 1, true}}) {
    const Key key = parse_key(c.name);
    EXPECT_EQ(key.tonic, c.tonic) << c.name;
    EXPECT_EQ(key.minor, c.minor) << c.name;
  }
  EXPECT_THROW(parse_key("H"), std::invalid_argument);
  EXPECT_THROW(parse_key("Cmaj"), std::invalid_argument);
}

TEST(Theory, KeyScalesAreTheSevenDegrees) {
  EXPECT_EQ(parse_key("F").scale(), (std::vector<int>{5, 7, 9, 10, 0, 2, 4}));
  EXPECT_EQ(parse_key("Gm").scale(), (std::vector<int>{7, 9, 10, 0, 2, 3, 5}));
  // A full note number is judged by its pitch class: 70 % 12 = 10 is in the scale above, 71 % 12 =
  // 11 is not.
  EXPECT_TRUE(parse_key("Gm").contains(70));   // B flat
  EXPECT_FALSE(parse_key("Gm").contains(71));  // B natural
}

TEST(Theory, ParsesChordSymbols) {
  struct Case {
    const char* symbol;
    std::vector<int> pitch_classes;
    int bass;
  };
  // Pitch classes are listed upwards from the root and wrapped at 12, not sorted: A7b9 starts at 9
  // and its third is 13 - 12 = 1. A slash changes the bass alone, so E7/G# still starts at 4 while
  // its bass is 8.
  for (const Case& c :
       {Case{"Cm7", {0, 3, 7, 10}, 0}, Case{"Bbmaj7", {10, 2, 5, 9}, 10}, Case{"A7b9", {9, 1, 4, 7, 10}, 9},
        Case{"Bm7b5", {11, 2, 5, 9}, 11}, Case{"E7/G#", {4, 8, 11, 2}, 8}, Case{"Dbm9", {1, 4, 8, 11, 3}, 1},
        Case{"Gsus4", {7, 0, 2}, 7}}) {
    const Chord chord = parse_chord(c.symbol);
    EXPECT_EQ(chord.pitch_classes(), c.pitch_classes) << c.symbol;
    EXPECT_EQ(chord.bass, c.bass) << c.symbol;
  }
  EXPECT_THROW(parse_chord("Cblah"), std::invalid_argument);
  EXPECT_THROW(parse_chord("X7"), std::invalid_argument);
}

TEST(Theory, ProgressionsSplitBarsAndRepeat) {
  const Progression prog = parse_progression("Cm7 F7 | Bbmaj7 | %");
  ASSERT_EQ(prog.bars, 3);
  ASSERT_EQ(prog.spans.size(), 4u);
  // Two chords share a bar of four beats, so each lasts two and F7 starts at beat 2.
  EXPECT_DOUBLE_EQ(prog.spans[1].beat, 2.0);
  EXPECT_DOUBLE_EQ(prog.spans[1].length, 2.0);
  EXPECT_EQ(prog.spans[3].chord.symbol, "Bbmaj7");
  EXPECT_EQ(prog.at(2.5).symbol, "F7");
  EXPECT_EQ(prog.at(12.0).symbol, "Cm7");  // wraps after three bars
  const auto bar = prog.in_bar(3);         // the fourth bar is the first again
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_DOUBLE_EQ(bar[1].beat, 2.0);
  EXPECT_THROW(parse_progression("C | | G"), std::invalid_argument);
}

TEST(Theory, VoicingsUseChordTonesNearTheCentreAndMoveLittle) {
  std::vector<int> voicing;
  int total_motion = 0;
  for (const char* symbol : {"Cm7", "F7", "Bbmaj7", "Ebmaj7", "Am7b5", "D7b9", "Gm7"}) {
    const Chord chord = parse_chord(symbol);
    // Copied before the overwrite. It is empty for the first chord, which therefore adds no
    // motion.
    const auto previous = voicing;
    voicing = voice_chord(chord, 62, previous, 4);
    ASSERT_EQ(voicing.size(), 4u) << symbol;
    const auto tones = chord.pitch_classes();
    for (int note : voicing) {
      EXPECT_NE(std::find(tones.begin(), tones.end(), note % 12), tones.end()) << symbol << " " << note;
      EXPECT_GE(note, 62 - 18);
      EXPECT_LE(note, 62 + 18);
    }
    EXPECT_TRUE(std::is_sorted(voicing.begin(), voicing.end()));
    if (!previous.empty()) {
      // Both voicings are sorted, so equal indexes pair the same voice.
      for (size_t k = 0; k < 4; ++k) total_motion += std::abs(voicing[k] - previous[k]);
    }
  }
  // Six changes of four voices: good voice leading moves a couple of semitones per voice, not octaves.
  EXPECT_LE(total_motion, 6 * 4 * 3);
}

TEST(Theory, RootlessVoicingsLeaveTheRootToTheBass) {
  // The last argument asks for no root, which is pitch class 2 for D.
  const auto notes = voice_chord(parse_chord("Dm9"), 62, {}, 4, true);
  for (int n : notes) EXPECT_NE(n % 12, 2);
}

}  // namespace
}  // namespace audiogen
