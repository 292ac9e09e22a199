/*
 * Synthesises drum hits from decaying sines, filtered noise and clusters of square waves, and adds
 * them to what the caller's buffer already holds. DrumKit::render picks the piece from the note's
 * pitch and hands the velocity to that piece's function, with the kit's style, brightness or the
 * note's length where the piece uses them. Each function stops at the end of the buffer or at its
 * own time limit, whichever comes first. Filters and phases are local to one hit, so only the
 * caller's random generator carries state from one hit to the next.
 */
#include "drums.h"

#include <algorithm>
#include <cmath>

#include "wavetable.h"

namespace audiogen {
namespace {

constexpr double kDt = 1.0 / kSampleRate;

// Six detuned square waves: the metallic body of hats and cymbals.
double metal(double t, double base) {
  // The ratios are not whole numbers, so the partials do not fuse into one clear pitch. sine takes
  // its phase in cycles, hence hertz times seconds with no 2 pi.
  static const double kRatios[] = {1.0, 1.483, 1.802, 2.546, 2.631, 3.897};
  double sum = 0;
  for (double r : kRatios) sum += sine(base * r * t) > 0 ? 1.0 : -1.0;
  return sum / 6.0;
}

void kick(std::span<float> out, double vel, KitStyle style, Rng& rng) {
  double start = 120, end = 52, sweep = 0.035, decay = 0.28, drive = 1.2, click = 0.25;
  if (style == KitStyle::kBrushes)
    start = 85, end = 55, sweep = 0.02, decay = 0.16, drive = 1.0, click = 0.05;
  if (style == KitStyle::kAcoustic)
    start = 110, end = 58, sweep = 0.025, decay = 0.2, drive = 1.1, click = 0.15;
  if (style == KitStyle::kElectronic)
    start = 150, end = 48, sweep = 0.03, decay = 0.32, drive = 1.8, click = 0.3;
  double phase = 0;
  OnePole click_tone(4000);
  // After seven decay times the body has fallen to about 0.001 of its start, so stopping there is
  // inaudible.
  const size_t n = std::min(out.size(), seconds_to_samples(decay * 7));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    // The pitch glides, so phase is accumulated sample by sample; multiplying the current
    // frequency by t would bend the glide. With the electronic kit it starts at 150 Hz and after
    // 0.03 s is at 48 + 102 / e, about 85.5 Hz.
    phase += (end + (start - end) * std::exp(-t / sweep)) * kDt;
    // Dividing by tanh(drive) brings the sine's peak back to 1, so drive changes the tone and not
    // the peak level.
    double y = std::tanh(drive * sine(phase)) / std::tanh(drive) * std::exp(-t / decay);
    y += click * click_tone.process(rng.noise()) * std::exp(-t / 0.004);
    // The half-millisecond ramp makes the hit start from zero instead of with a step.
    out[i] += static_cast<float>(y * vel * std::min(1.0, t / 0.0005));
  }
}

// The two drum tones die away in about half the time of the noise, so the rattle forms the tail.
// Brightness from 0 to 1 moves the noise band from 2500 to 5000 Hz.
void snare(std::span<float> out, double vel, double brightness, Rng& rng) {
  Biquad noise_band = Biquad::bandpass(2500 + 2500 * brightness, 0.7);
  Biquad noise_high = Biquad::highpass(900, 0.7);
  const size_t n = std::min(out.size(), seconds_to_samples(0.6));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double tone = (0.6 * sine(185 * t) + 0.35 * sine(330 * t)) * std::exp(-t / 0.06);
    const double rattle = noise_band.process(noise_high.process(rng.noise())) * std::exp(-t / 0.13);
    out[i] += static_cast<float>((tone * 0.6 + rattle * 1.8) * vel * std::min(1.0, t / 0.0008));
  }
}

void clap(std::span<float> out, double vel, Rng& rng) {
  Biquad band = Biquad::bandpass(1300, 1.1);
  const size_t n = std::min(out.size(), seconds_to_samples(0.5));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    double env;
    // The envelope restarts every 10 ms, giving three short bursts before the long tail starts at
    // full level, like several hands not quite together. At t = 0.012, local is 0.002 and env
    // about 0.51.
    if (t < 0.03) {
      const double local = std::fmod(t, 0.01);
      env = std::exp(-local / 0.003);
    } else {
      env = std::exp(-(t - 0.03) / 0.11);
    }
    out[i] += static_cast<float>(band.process(rng.noise()) * env * vel * 2.2);
  }
}

void rim(std::span<float> out, double vel, Rng& rng) {
  Biquad band = Biquad::bandpass(2000, 2.0);
  const size_t n = std::min(out.size(), seconds_to_samples(0.15));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double y = (0.7 * sine(1750 * t) + 0.5 * sine(820 * t)) * std::exp(-t / 0.018) +
                     band.process(rng.noise()) * std::exp(-t / 0.01);
    out[i] += static_cast<float>(y * vel * 0.8);
  }
}

// Serves both hats: a length of 0 means the note's end never cuts the sound, and only decay shapes
// it.
void hat(std::span<float> out, double vel, double decay, double brightness, double length, Rng& rng) {
  Biquad high = Biquad::highpass(6500 + 2000 * brightness, 0.8);
  Biquad band = Biquad::bandpass(9000, 0.8);
  const double cut = length > 0 ? length : 10.0;  // an open hat closes when its note ends
  // The extra 0.03 s leaves room for the closing fade. An open hat of 0.25 s stops at 0.28 s, when
  // that fade is down to about 2 percent.
  const size_t n = std::min(out.size(), seconds_to_samples(std::min(decay * 7, cut + 0.03)));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    double env = std::exp(-t / decay);
    if (t > cut) env *= std::exp(-(t - cut) / 0.008);
    const double y = high.process(0.6 * metal(t, 390) + 0.55 * band.process(rng.noise()));
    out[i] += static_cast<float>(y * env * vel * 0.55 * std::min(1.0, t / 0.0005));
  }
}

void ride(std::span<float> out, double vel, double brightness, Rng& rng) {
  Biquad high = Biquad::highpass(4500, 0.7);
  const size_t n = std::min(out.size(), seconds_to_samples(2.0));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double wash = high.process(0.5 * metal(t, 320) + 0.4 * rng.noise()) * std::exp(-t / 0.45);
    const double bell = (sine(2480 * t) * 0.3 + sine(3720 * t) * 0.15) * std::exp(-t / 0.3);
    // The stick attack is a brief boost of the wash: at brightness 0.5 its gain starts at 1.4 and
    // settles to 0.8.
    const double ping = (0.4 + 0.4 * brightness) * std::exp(-t / 0.02);
    out[i] += static_cast<float>((wash * (0.8 + ping) + bell * 0.35) * vel * 0.5);
  }
}

void crash(std::span<float> out, double vel, Rng& rng) {
  Biquad high = Biquad::highpass(3500, 0.7);
  const size_t n = std::min(out.size(), seconds_to_samples(3.0));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double y = high.process(0.5 * metal(t, 280) + 0.6 * rng.noise()) * std::exp(-t / 0.9);
    out[i] += static_cast<float>(y * vel * 0.5 * std::min(1.0, t / 0.002));
  }
}

void shaker(std::span<float> out, double vel, Rng& rng) {
  Biquad band = Biquad::bandpass(6500, 1.2);
  const size_t n = std::min(out.size(), seconds_to_samples(0.12));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    // The 12 ms rise is far slower than on the struck pieces, so the grains swell rather than
    // click.
    const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.03);
    out[i] += static_cast<float>(band.process(rng.noise()) * env * vel * 1.2);
  }
}

void brush_tap(std::span<float> out, double vel, Rng& rng) {
  Biquad band = Biquad::bandpass(3500, 0.6);
  const size_t n = std::min(out.size(), seconds_to_samples(0.35));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
    out[i] += static_cast<float>(band.process(rng.noise()) * env * vel * 1.4);
  }
}

// A brush dragged across the head: noise that swells and fades over the note's length.
void brush_sweep(std::span<float> out, double vel, double length, Rng& rng) {
  Biquad band = Biquad::bandpass(3000, 0.5);
  // The floor also keeps a zero-length note from dividing by zero in the envelope below.
  const double len = std::max(0.08, length);
  const size_t n = std::min(out.size(), seconds_to_samples(len));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double env = std::sin(std::numbers::pi * t / len);
    // Squaring the half sine makes the stroke leave and reach silence with no slope, so neither
    // end is heard as an edge.
    out[i] += static_cast<float>(band.process(rng.noise()) * env * env * vel * 0.12);
  }
}

void tom(std::span<float> out, double vel, double pitch_hz, Rng& rng) {
  double phase = 0;
  OnePole skin(2000);
  const size_t n = std::min(out.size(), seconds_to_samples(0.8));
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    // The pitch starts half as high again and settles within a few hundredths of a second: a 95 Hz
    // tom begins at 142.5 Hz.
    phase += pitch_hz * (1.0 + 0.5 * std::exp(-t / 0.02)) * kDt;
    const double y = sine(phase) * std::exp(-t / 0.2) + 0.2 * skin.process(rng.noise()) * std::exp(-t / 0.01);
    out[i] += static_cast<float>(y * vel * 0.8);
  }
}

}  // namespace

double DrumKit::release_seconds(const Note& note) const {
  switch (static_cast<Drum>(static_cast<int>(note.pitch))) {
    case Drum::kCrash:
      return 3.0;
    case Drum::kRide:
      return 2.0;
    default:
      return 0.8;
  }
}

void DrumKit::render(const Note& note, std::span<float> out, Rng& rng) const {
  const double vel = note.velocity;
  // The cast drops any fraction of the pitch. There is no default, so a pitch that names no piece
  // adds nothing to the buffer.
  switch (static_cast<Drum>(static_cast<int>(note.pitch))) {
    case Drum::kKick:
      return kick(out, vel, style_, rng);
    case Drum::kSnare:
      return snare(out, vel, brightness_, rng);
    case Drum::kClap:
      return clap(out, vel, rng);
    case Drum::kRim:
      return rim(out, vel, rng);
    case Drum::kClosedHat:
      return hat(out, vel, style_ == KitStyle::kElectronic ? 0.035 : 0.05, brightness_, 0, rng);
    case Drum::kOpenHat:
      return hat(out, vel, 0.3, brightness_, note.length, rng);
    case Drum::kShaker:
      return shaker(out, vel, rng);
    case Drum::kRide:
      return ride(out, vel, brightness_, rng);
    case Drum::kCrash:
      return crash(out, vel, rng);
    case Drum::kBrushTap:
      return brush_tap(out, vel, rng);
    case Drum::kBrushSweep:
      return brush_sweep(out, vel, note.length, rng);
    case Drum::kLowTom:
      return tom(out, vel, 95, rng);
    case Drum::kHighTom:
      return tom(out, vel, 150, rng);
    case Drum::kConga:
      // The conga is a quieter, higher tom and shares its envelope.
      return tom(out, vel * 0.7, 260, rng);
  }
}

}  // namespace audiogen
