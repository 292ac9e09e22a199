// Properties every catalogue arrangement must have, checked on the scores (cheap: nothing is rendered).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "composer/arrangements/arrangements.h"
#include "composer/catalogue.h"
#include "composer/drums.h"
#include "composer/theory.h"

namespace audiogen {
namespace {

bool is_drums(const Part& part) { return dynamic_cast<const DrumKit*>(part.instrument.get()) != nullptr; }

// Goes by part name, not by pitch: a `bass` wins over a `drone` wherever they stand in the score,
// and null means neither exists. The pointer reaches into `score`, which must outlive it.
const Part* lowest_part(const Score& score) {
  for (const char* name : {"bass", "drone"}) {
    for (const Part& p : score.parts) {
      if (p.name == name) return &p;
    }
  }
  return nullptr;
}

class EveryTrack : public ::testing::TestWithParam<TrackSpec> {};

TEST_P(EveryTrack, FillsItsLengthWithoutGaps) {
  const TrackSpec& track = GetParam();
  const Score score = arrange(track);
  EXPECT_DOUBLE_EQ(score.length_seconds, track.length_seconds);
  std::vector<std::pair<double, double>> held;  // [start, release) of every note
  for (const Part& p : score.parts) {
    for (const Note& n : p.notes) {
      EXPECT_GE(n.time, 0.0);
      EXPECT_LT(n.time, score.length_seconds) << p.name;
      held.emplace_back(n.time, n.time + n.length);
    }
  }
  std::sort(held.begin(), held.end());
  ASSERT_FALSE(held.empty());
  EXPECT_LT(held.front().first, 0.05) << "music starts at once";
  // Something is always held or struck: no hole longer than one beat anywhere.
  const double beat = 60.0 / track.bpm;
  // The notes are sorted by start, and `covered` is the latest release so far. At 60 bpm (beat 1
  // s), notes held 0 to 4, 1 to 2 and 4.5 to 6 pass: the max keeps 4 past the short note, and the
  // third starts 0.5 s later.
  double covered = held.front().second;
  for (const auto& [start, end] : held) {
    EXPECT_LE(start - covered, beat) << "hole at " << covered;
    covered = std::max(covered, end);
  }
  EXPECT_GE(covered, score.length_seconds - 1.0) << "the final chord rings to the end";
}

TEST_P(EveryTrack, BassStartsAndEndsOnTheTonic) {
  const TrackSpec& track = GetParam();
  const Score score = arrange(track);
  const Part* bass = lowest_part(score);
  ASSERT_NE(bass, nullptr);
  ASSERT_FALSE(bass->notes.empty());
  auto first = std::min_element(bass->notes.begin(), bass->notes.end(),
                                [](const Note& a, const Note& b) { return a.time < b.time; });
  // The last note is the one that starts last, not the one released last.
  auto last = std::max_element(bass->notes.begin(), bass->notes.end(),
                               [](const Note& a, const Note& b) { return a.time < b.time; });
  const int tonic = parse_key(track.key).tonic;
  // The remainder drops the octave: with tonic 9, pitches 33 and 45 both pass.
  EXPECT_EQ(static_cast<int>(first->pitch) % 12, tonic);
  EXPECT_EQ(static_cast<int>(last->pitch) % 12, tonic);
}

TEST_P(EveryTrack, DrumsOnlyWhereThereIsABeatAndKicksOnTheTempo) {
  const TrackSpec& track = GetParam();
  const Score score = arrange(track);
  const auto drums = std::find_if(score.parts.begin(), score.parts.end(), is_drums);
  if (!track.has_beat) {
    EXPECT_EQ(drums, score.parts.end()) << "no drums in a beatless piece";
    return;
  }
  ASSERT_NE(drums, score.parts.end());
  // Kicks sit on the grid of the catalogue tempo: most on eighths, give or take the players' few
  // milliseconds of looseness, the rest on (possibly swung) sixteenths.
  const double eighth = 30.0 / track.bpm;
  const double sixteenth = eighth / 2;
  int kicks = 0, on_eighths = 0;
  for (const Note& n : drums->notes) {
    if (static_cast<int>(n.pitch) != static_cast<int>(Drum::kKick)) continue;
    ++kicks;
    // At 120 bpm an eighth is 0.25 s: a kick at 1.01 s is 0.01 s off and counts. One at 1.14 s
    // does not, but lies 0.015 s from the sixteenth at 1.125 s, so it passes the check below.
    if (std::abs(n.time - std::round(n.time / eighth) * eighth) <= 0.012) ++on_eighths;
    EXPECT_LE(std::abs(n.time - std::round(n.time / sixteenth) * sixteenth), 0.035) << "kick at " << n.time;
  }
  // Without a minimum, a part with no kicks would meet the three-quarters share below as 0 >= 0.
  EXPECT_GT(kicks, 8);
  EXPECT_GE(on_eighths * 4, kicks * 3);
}

TEST_P(EveryTrack, VariesFromBarToBar) {
  const TrackSpec& track = GetParam();
  const Score score = arrange(track);
  const double bar = 4 * 60.0 / track.bpm;
  const int bars = static_cast<int>(score.length_seconds / bar);
  // The extra entry takes the notes of a partial last bar: 61 s in 2 s bars gives 30 full bars and
  // notes up to index 30. The indexing relies on note times staying between zero and the score's
  // length.
  std::vector<std::multiset<std::pair<int, int>>> content(bars + 1);
  for (size_t p = 0; p < score.parts.size(); ++p) {
    for (const Note& n : score.parts[p].notes) {
      const int b = static_cast<int>(n.time / bar);
      const int slot = static_cast<int>(std::lround((n.time - b * bar) / bar * 16));
      // Pitch 60 in part 2 becomes 2060, which keeps equal pitches of different parts apart. With
      // 2 s bars a note at 5.26 s falls in bar 2, slot 10; rounding to sixteenths hides timing
      // shifts that stay within a slot.
      content[b].insert({static_cast<int>(static_cast<double>(p) * 1000 + n.pitch), slot});
    }
  }
  const std::set<std::multiset<std::pair<int, int>>> distinct(content.begin(), content.end());
  // Asks for at least a third: 31 entries need 11 distinct ones.
  EXPECT_GE(distinct.size() * 3, content.size()) << "most bars differ from the others";
}

TEST_P(EveryTrack, IsTheSameEveryTime) {
  const Score a = arrange(GetParam());
  const Score b = arrange(GetParam());
  ASSERT_EQ(a.parts.size(), b.parts.size());
  for (size_t p = 0; p < a.parts.size(); ++p) {
    ASSERT_EQ(a.parts[p].notes.size(), b.parts[p].notes.size());
    for (size_t i = 0; i < a.parts[p].notes.size(); ++i) {
      // Compared exactly, with no tolerance: both runs must give identical numbers.
      EXPECT_EQ(a.parts[p].notes[i].time, b.parts[p].notes[i].time);
      EXPECT_EQ(a.parts[p].notes[i].pitch, b.parts[p].notes[i].pitch);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryTrack, ::testing::ValuesIn(catalogue()),
                         [](const ::testing::TestParamInfo<TrackSpec>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the file name is cut at its first dot.
                           return param.param.file.substr(0, param.param.file.find('.'));
                         });

}  // namespace
}  // namespace audiogen
