/*
 * Processes whole stereo signals in place: reverb, chorus, ducking under the kick, and simple
 * filters. Each call builds its own delay lines and filters, so a signal must be passed whole, not
 * in blocks. The length never changes, so echoes past the end are dropped. The reverb leaves only
 * the wet sound, while the chorus adds to the dry one.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

#include "wavetable.h"

namespace audiogen {
namespace {

// A recirculating echo. The feedback passes through a one-pole low-pass, so high frequencies fade
// sooner than low ones as damping rises. The length must be at least 1, since the position wraps
// modulo the buffer size.
class Comb {
 public:
  Comb(size_t length, float feedback, float damping)
      : buffer_(length, 0.0f), feedback_(feedback), damp_(damping) {}
  float process(float x) {
    const float y = buffer_[pos_];
    store_ = y * (1.0f - damp_) + store_ * damp_;
    // The slot is read before it is overwritten, which makes the delay exactly the buffer's
    // length.
    buffer_[pos_] = x + store_ * feedback_;
    pos_ = (pos_ + 1) % buffer_.size();
    return y;
  }

 private:
  std::vector<float> buffer_;
  float feedback_;
  float damp_;
  float store_ = 0;
  size_t pos_ = 0;
};

class Allpass {
 public:
  explicit Allpass(size_t length) : buffer_(length, 0.0f) {}
  float process(float x) {
    const float b = buffer_[pos_];
    buffer_[pos_] = x + b * 0.5f;
    pos_ = (pos_ + 1) % buffer_.size();
    return b - x;
  }

 private:
  std::vector<float> buffer_;
  size_t pos_ = 0;
};

// Eight parallel combs build the decaying tail, then four all-passes in series thicken it. A
// different spread gives each side different delays, which decorrelates them.
void reverb_channel(std::vector<float>& io, const ReverbSettings& s, int spread) {
  static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllpasses[] = {556, 441, 341, 225};
  // The delay lengths are counted in samples at 44.1 kHz, so they are stretched to keep their
  // duration: 1116 becomes 1214.
  const double scale = kSampleRate / 44100.0;
  // Room from 0 to 1 gives feedback from 0.7 to 0.98. At 1 or above the tail would no longer die
  // away.
  const float feedback = static_cast<float>(0.7 + 0.28 * s.room);
  const float damping = static_cast<float>(0.4 * s.damping);
  std::vector<Comb> combs;
  for (int c : kCombs) combs.emplace_back(static_cast<size_t>((c + spread) * scale), feedback, damping);
  std::vector<Allpass> allpasses;
  for (int a : kAllpasses) allpasses.emplace_back(static_cast<size_t>((a + spread) * scale));
  const size_t delay = seconds_to_samples(s.predelay);
  std::vector<float> in(io.size() + delay, 0.0f);
  std::copy(io.begin(), io.end(), in.begin() + static_cast<long>(delay));
  for (size_t i = 0; i < io.size(); ++i) {
    const float x = in[i] * 0.015f;
    float y = 0;
    for (auto& comb : combs) y += comb.process(x);
    for (auto& ap : allpasses) y = ap.process(y);
    io[i] = y;
  }
}

}  // namespace

void apply_reverb(Stereo& signal, const ReverbSettings& settings) {
  // Both sides are fed the mono sum so that the stereo image comes from the tank, not the source.
  std::vector<float> mono(signal.frames());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (signal.left[i] + signal.right[i]);
  signal.left = mono;
  signal.right = std::move(mono);
  reverb_channel(signal.left, settings, 0);
  reverb_channel(signal.right, settings, 23);
  // Width 1 keeps the two sides apart; width 0 gives both their average.
  const float w = static_cast<float>(settings.width);
  for (size_t i = 0; i < signal.frames(); ++i) {
    const float l = signal.left[i], r = signal.right[i];
    signal.left[i] = l * (0.5f + 0.5f * w) + r * (0.5f - 0.5f * w);
    signal.right[i] = r * (0.5f + 0.5f * w) + l * (0.5f - 0.5f * w);
  }
}

void apply_chorus(Stereo& signal, double depth) {
  if (depth <= 0) return;
  const size_t max_delay = seconds_to_samples(0.03);
  const size_t n = signal.frames();
  // Reads come from untouched copies, because the loop overwrites the signal and would otherwise
  // feed its own output back.
  std::vector<float> dry_l = signal.left, dry_r = signal.right;
  auto read = [&](const std::vector<float>& buf, double pos) -> float {
    if (pos < 0) return 0.0f;
    const size_t i = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    if (i + 1 >= buf.size()) return 0.0f;
    return buf[i] + frac * (buf[i + 1] - buf[i]);
  };
  const float wet = static_cast<float>(0.5 * depth);
  // Delays reach at most 0.018 s, so starting 0.03 s in keeps every read inside the buffer; the
  // samples before that stay dry.
  for (size_t i = max_delay; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double dl = (0.012 + 0.004 * sine(0.31 * t)) * kSampleRate;
    const double dr = (0.014 + 0.004 * sine(0.27 * t + 0.25)) * kSampleRate;
    signal.left[i] = dry_l[i] + wet * read(dry_r, static_cast<double>(i) - dl);
    signal.right[i] = dry_r[i] + wet * read(dry_l, static_cast<double>(i) - dr);
  }
}

void apply_ducking(Stereo& signal, const std::vector<double>& kick_times, double depth, double recovery) {
  if (depth <= 0 || kick_times.empty()) return;
  std::vector<double> sorted = kick_times;
  // Sorting lets one forward pass find the latest kick at each sample.
  std::sort(sorted.begin(), sorted.end());
  size_t next = 0;
  // A kick in the far past makes the exponential vanish, so the target gain is 1 until the first
  // real kick.
  double last = -1e9;
  OnePole smooth(120.0);
  for (size_t i = 0; i < signal.frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    while (next < sorted.size() && sorted[next] <= t) last = sorted[next++];
    // With depth 0.6 and recovery 0.2, the target drops to 0.4 on the kick and is back at about
    // 0.78 after 0.2 s. The smoother rounds off the sudden drop, which could click.
    const double target = 1.0 - depth * std::exp(-(t - last) / recovery);
    const float g = smooth.process(static_cast<float>(target));
    signal.left[i] *= g;
    signal.right[i] *= g;
  }
}

void apply_highpass(Stereo& signal, double hz) {
  // Each channel needs its own filter, since the state follows one signal. A q of 0.707 gives no
  // peak at the cutoff.
  Biquad l = Biquad::highpass(hz, 0.707), r = Biquad::highpass(hz, 0.707);
  for (size_t i = 0; i < signal.frames(); ++i) {
    signal.left[i] = l.process(signal.left[i]);
    signal.right[i] = r.process(signal.right[i]);
  }
}

void apply_lowpass(Stereo& signal, double hz) {
  Biquad l = Biquad::lowpass(hz, 0.707), r = Biquad::lowpass(hz, 0.707);
  for (size_t i = 0; i < signal.frames(); ++i) {
    signal.left[i] = l.process(signal.left[i]);
    signal.right[i] = r.process(signal.right[i]);
  }
}

}  // namespace audiogen
