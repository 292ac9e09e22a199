// Composing through the gates, style by style: every style's compositions pass every gate the host applies
// before a listener can hear them, and a piece already kept is refused the second time.
#include "composer/composing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composer/mixer.h"
#include "composer/recipe.h"
#include "composer/styles.h"

namespace audiogen {
namespace {

// Long enough for a whole form (intro, verses, an outro) and for the harmony to settle on its key (a bossa
// of 40 s is mostly its dominant and reads a fifth up), short enough to keep the table quick.
constexpr double kShortSeconds = 70;

Recipe short_recipe(Style style, uint64_t seed) {
  Recipe recipe = plan_composition(style, seed);
  recipe.target_seconds = kShortSeconds;
  return recipe;
}

class ComposingPerStyle : public ::testing::TestWithParam<int> {};

TEST_P(ComposingPerStyle, AComposedPiecePassesEveryGate) {
  const Style style = *style_at(GetParam());
  // A style may have an unlucky seed (a key that reads as a neighbour's, say); two seeds out of three must
  // pass, and a refusal always says why.
  int accepted = 0;
  std::vector<std::string> refusals;
  for (uint64_t seed : {101ull, 202ull, 303ull}) {
    const ComposingOutcome outcome = compose_checked(short_recipe(style, seed), {});
    EXPECT_FALSE(outcome.mp3.empty());
    EXPECT_GT(outcome.render_cpu_seconds, 0);
    if (outcome.accepted()) {
      ++accepted;
      EXPECT_TRUE(outcome.rejection().empty());
      EXPECT_NEAR(outcome.report.measured.duration_seconds, outcome.info.duration_seconds, 0.05);
    } else {
      EXPECT_FALSE(outcome.rejection().empty());
      refusals.push_back(std::to_string(seed) + ": " + outcome.rejection());
    }
  }
  std::string all;
  for (const auto& r : refusals) all += "\n  " + r;
  EXPECT_GE(accepted, 2) << style_profile(style).name << " refused:" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, ComposingPerStyle, ::testing::Range(0, kStyleCount),
                         [](const auto& param_info) {
                           return std::string(style_profile(*style_at(param_info.param)).name);
                         });

TEST(Composing, APieceAlreadyKeptIsRefusedAsTheSameMusic) {
  const Recipe recipe = short_recipe(Style::kDeepHouse, 7);
  const ComposingOutcome first = compose_checked(recipe, {});
  ASSERT_TRUE(first.accepted()) << first.rejection();
  const std::vector<Fingerprint> kept{first.report.fingerprint};
  const ComposingOutcome again = compose_checked(recipe, kept);
  EXPECT_FALSE(again.accepted());
  EXPECT_TRUE(again.report.failed(Gate::kDistinct)) << again.rejection();
  EXPECT_EQ(again.mp3, first.mp3) << "the same recipe writes the same bytes";
}

TEST(Composing, AStopAskedDuringTheRenderingEndsItBetweenTwoNotes) {
  int asked = 0;
  const ScopedStopCheck stop([&asked] { return ++asked > 50; });
  EXPECT_THROW(compose_checked(plan_composition(Style::kBossaNova, 3), {}), RenderStopped);
  EXPECT_EQ(asked, 51) << "it gives up at the first answer that says so";
}

TEST(Composing, WithoutAStopCheckNothingIsAsked) {
  int asked = 0;
  {
    const ScopedStopCheck stop([&asked] {
      ++asked;
      return false;
    });
  }
  const ComposingOutcome outcome = compose_checked(short_recipe(Style::kAmbientSpa, 5), {});
  EXPECT_FALSE(outcome.mp3.empty());
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace audiogen
