// Loudness meter, limiter, fades and mastering.
#include "composer/dsp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "composer/loudness.h"
#include "composer/master.h"

namespace audiogen {
namespace {

Stereo sine(double hz, double amplitude, double seconds, bool left = true, bool right = true) {
  Stereo s(seconds_to_samples(seconds));
  for (size_t i = 0; i < s.frames(); ++i) {
    const float v =
        static_cast<float>(amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / kSampleRate));
    if (left) s.left[i] = v;
    if (right) s.right[i] = v;
  }
  return s;
}

TEST(Loudness, MatchesTheReferenceSineLevels) {
  // A full-scale 1 kHz sine in one channel reads -3.01 LUFS; in both, 0 LUFS.
  EXPECT_NEAR(integrated_loudness(sine(1000, 1.0, 5, true, false)), -3.01, 0.1);
  EXPECT_NEAR(integrated_loudness(sine(1000, 1.0, 5)), 0.0, 0.1);
  EXPECT_NEAR(integrated_loudness(sine(1000, 0.1, 5)), -20.0, 0.1);
}

TEST(Loudness, GatesOutSilence) {
  Stereo s = sine(1000, 0.1, 10);
  s.left.resize(s.frames() * 2, 0.0f);
  s.right.resize(s.left.size(), 0.0f);
  EXPECT_NEAR(integrated_loudness(s), -20.0, 0.1);
}

TEST(Limiter, KeepsEveryPeakAtTheCeiling) {
  Stereo s(seconds_to_samples(3));
  Rng rng(7);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float burst = (i / 4800) % 3 == 0 ? 4.0f : 0.3f;  // loud bursts between quiet stretches
    s.left[i] = rng.noise() * burst;
    s.right[i] = rng.noise() * burst;
  }
  const double ceiling = db_to_gain(-1.5);
  limit(s, ceiling);
  EXPECT_LE(sample_peak(s), ceiling + 1e-6);
  // The quiet stretches recover: the limiter does not flatten the whole signal.
  double quiet_peak = 0;
  for (size_t i = 2 * 4800 - 100; i < 2 * 4800; ++i)
    quiet_peak = std::max(quiet_peak, double(std::fabs(s.left[i])));
  EXPECT_GT(quiet_peak, 0.2);
}

TEST(Limiter, LeavesQuietSignalsUntouched) {
  Stereo s = sine(440, 0.5, 1);
  const Stereo before = s;
  limit(s, db_to_gain(-1.5));
  EXPECT_EQ(s.left, before.left);
}

TEST(Master, ReachesTheTargetLoudnessUnderTheCeilingWithFades) {
  // A kick-like signal with a high crest factor, the hard case for loudness plus peak limiting.
  Stereo s(seconds_to_samples(8));
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i % 24000) / kSampleRate;
    const float v = static_cast<float>(std::sin(kTwoPi * 55 * t) * std::exp(-t / 0.1) * 0.9 +
                                       0.02 * std::sin(kTwoPi * 440 * static_cast<double>(i) / kSampleRate));
    s.left[i] = v;
    s.right[i] = v;
  }
  MasterSettings settings;
  const double loudness = master(s, settings);
  EXPECT_NEAR(loudness, settings.target_lufs, 0.2);
  EXPECT_NEAR(integrated_loudness(s), settings.target_lufs, 0.2);
  EXPECT_LE(gain_to_db(sample_peak(s)), settings.ceiling_db + 1e-3);
  EXPECT_EQ(s.left.front(), 0.0f);
  EXPECT_NEAR(s.left.back(), 0.0f, 1e-6);
}

}  // namespace
}  // namespace audiogen
