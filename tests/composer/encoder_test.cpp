#include "composer/encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace audiogen {
namespace {

Stereo test_signal() {
  Stereo s(seconds_to_samples(3));
  Rng rng(3);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Quiet then busy, so a variable bit rate has something to vary.
    const double busy = t > 1.5 ? 0.3 : 0.0;
    s.left[i] = static_cast<float>(0.3 * std::sin(kTwoPi * 440 * t) + busy * rng.noise());
    s.right[i] = static_cast<float>(0.3 * std::sin(kTwoPi * 660 * t) + busy * rng.noise());
  }
  return s;
}

TEST(Encoder, WritesVariableBitRateMpegLayer3At48kHzStereo) {
  const auto mp3 = encode_mp3(test_signal());
  ASSERT_GT(mp3.size(), 1000u);
  // First frame header: sync, MPEG-1, layer III, 48 kHz, not mono.
  EXPECT_EQ(mp3[0], 0xFF);
  EXPECT_EQ(mp3[1] & 0xFE, 0xFA);
  EXPECT_EQ((mp3[2] >> 2) & 3, 1);  // 48 000 Hz
  EXPECT_NE((mp3[3] >> 6) & 3, 3);  // channel mode other than mono
  // The first frame carries the VBR header ("Xing"; a constant-rate file says "Info").
  const std::string head(mp3.begin(), mp3.begin() + 200);
  EXPECT_NE(head.find("Xing"), std::string::npos);
  EXPECT_EQ(head.find("Info"), std::string::npos);
}

TEST(Encoder, IsDeterministic) { EXPECT_EQ(encode_mp3(test_signal()), encode_mp3(test_signal())); }

}  // namespace
}  // namespace audiogen
