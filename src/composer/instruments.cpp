/*
 * Renders single notes of the melodic instruments by adding samples into the caller's buffer. Each
 * render method derives frequency and decay times from the note, limits the sample count with the
 * shared helper, then runs one loop that combines oscillators, envelopes and filters. Phases,
 * filters and delay lines are locals, so nothing carries over between notes; the random generator
 * is the one state that comes from outside. Phases are counted in cycles, not radians.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "wavetable.h"

namespace audiogen {
namespace {

constexpr double kDt = 1.0 / kSampleRate;

// Exponential release after the key is let go; 1 while held.
inline double release_gain(double t, double held, double tau) {
  return t < held ? 1.0 : std::exp(-(t - held) / tau);
}

// Number of samples worth rendering: stops when the note has decayed below audibility.
inline size_t audible_samples(std::span<float> out, double held, double release_tau) {
  const double end = held + release_tau * 9.0;  // about -78 dB
  // The buffer size is the hard limit, so callers can index out up to this count.
  return std::min(out.size(), seconds_to_samples(end));
}

}  // namespace

// FM synthesis: a sine at the note's own frequency modulates the carrier, and a separate high sine
// adds the tine. Velocity raises the modulation index as well as the level, so harder notes are
// brighter: brightness 0.5 and velocity 0.8 give 1.7 * 0.88, about 1.5.
void ElectricPiano::render(const Note& note, std::span<float> out, Rng&) const {
  const double f = midi_to_hz(note.pitch);
  const double vel = note.velocity;
  const double index = (0.6 + 2.2 * brightness_) * (0.4 + 0.6 * vel);
  // Higher notes die sooner: 2.8 s at pitch 48, about 1.03 s at 76.
  const double decay = 2.8 * std::exp(-(note.pitch - 48.0) / 28.0);
  // Drops the tine once it would reach 18 kHz, below the 24 kHz limit of the sample rate. Pitch 87
  // (1245 Hz) keeps it, pitch 88 (1319 Hz) does not.
  const double tine_ratio = f * 14.0 < 18000.0 ? 14.0 : 0.0;
  const size_t n = audible_samples(out, note.length, 0.09);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * release_gain(t, note.length, 0.09);
    // The index falls within a fraction of a second to a small floor set by brightness, so the
    // attack is bright and the tail mellow. Dividing by kTwoPi below turns radians into cycles.
    const double mod = index * std::exp(-t / 0.35) + 0.25 * brightness_;
    const double carrier = sine(f * t + mod * sine(f * t) / kTwoPi);
    const double tine = tine_ratio > 0 ? tine_ * vel * std::exp(-t / 0.03) * sine(f * tine_ratio * t) : 0.0;
    out[i] += static_cast<float>((carrier + tine) * env * vel * 0.32);
  }
}

// Sums detuned saws, a sub sine and optional noise, filters the sum and applies the envelope. The
// random draws come in a fixed order, one phase per oscillator and then one noise value per sample
// if noise is on, so reordering them changes the sound for a given seed.
void Subtractive::render(const Note& note, std::span<float> out, Rng& rng) const {
  const double f = midi_to_hz(note.pitch);
  const double vel = note.velocity;
  const int count = std::max(1, p_.oscillators);
  std::vector<double> phase(count), ratio(count);
  for (int k = 0; k < count; ++k) {
    // Spreads the voices evenly over -1..1: three oscillators at 12 cents are tuned to -12, 0 and
    // +12. A single one stays in tune and avoids dividing by zero.
    const double spread = count == 1 ? 0.0 : (2.0 * k / (count - 1) - 1.0);
    ratio[k] = std::exp2(p_.detune_cents * spread / 1200.0);
    phase[k] = rng.uniform();
  }
  double sub_phase = 0;
  Biquad filter = Biquad::lowpass(1000, p_.resonance);
  // With tracking 0.5, a note an octave above middle C raises the cutoff by sqrt(2), about 1.41;
  // with 0 the pitch has no effect.
  const double key = std::pow(f / 261.63, p_.key_tracking);
  const double release_tau = std::max(0.005, p_.release);
  const size_t n = audible_samples(out, note.length, release_tau);
  // Voices with random phases add in power, so dividing by the square root of the count keeps
  // loudness roughly level.
  const double norm = 0.3 / std::sqrt(static_cast<double>(count));
  double level_at_release = 0;
  double level = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    // Updates the filter every 16 samples to save work. Sample 0 is included, so the 1000 Hz start
    // value is never heard.
    if ((i & 15) == 0) {
      const double cutoff =
          p_.cutoff_hz * (0.55 + 0.45 * vel) * key + p_.env_amount_hz * vel * std::exp(-t / p_.env_decay);
      filter.retune(Biquad::lowpass(std::min(cutoff, 18000.0), p_.resonance));
    }
    // Amplitude envelope: attack, decay to sustain, exponential release from wherever it was.
    if (t < note.length) {
      if (t < p_.attack) {
        level = t / p_.attack;
      } else {
        level = p_.sustain + (1.0 - p_.sustain) * std::exp(-(t - p_.attack) / std::max(0.005, p_.decay));
      }
      // Remembers the last held level. With an attack of 0.01 s, a note let go after 0.005 s fades
      // from about 0.5 instead of jumping to the sustain level.
      level_at_release = level;
    } else {
      level = level_at_release * std::exp(-(t - note.length) / release_tau);
    }
    double vib = 1.0;
    if (p_.vibrato_cents > 0) {
      // Vibrato deepens linearly over the first 0.6 s, so short notes stay nearly straight.
      const double depth = std::min(1.0, t / 0.6) * p_.vibrato_cents / 1200.0;
      vib = std::exp2(depth * sine(p_.vibrato_hz * t));
    }
    double x = 0;
    for (int k = 0; k < count; ++k) {
      const double dt = f * ratio[k] * vib * kDt;
      x += saw(phase[k], dt);
      phase[k] = wrap(phase[k] + dt);
    }
    x *= norm;
    x += p_.sub_level * 0.5 * sine(sub_phase);
    sub_phase += f * 0.5 * vib * kDt;
    if (p_.noise > 0) x += p_.noise * rng.noise();
    out[i] += static_cast<float>(filter.process(x) * level * vel);
  }
}

// Sends a noise burst round a delay line about one period long, so the noise settles into a
// pitched, decaying tone. The body and DC filters act on the output only; what circulates in the
// line is y itself.
void PluckedString::render(const Note& note, std::span<float> out, Rng& rng) const {
  const double f = midi_to_hz(note.pitch);
  const double period = kSampleRate / f;
  const int length = std::max(2, static_cast<int>(std::floor(period - 0.5)));
  const double frac = period - length;  // 0.5..1.5: the two-tap average's delay
  const double s = std::clamp(frac, 0.0, 1.0);
  // Gain per trip round the loop that loses 60 dB in sustain_ seconds. At 100 Hz and 3 s there are
  // 300 trips of 10^-0.01, about 0.977 each. The damped gain does the same over 0.12 s once the
  // note is released.
  const double loop_gain = std::pow(10.0, -3.0 / (sustain_ * f));
  const double damped_gain = std::pow(10.0, -3.0 / (0.12 * f));

  // Excitation: a burst of low-passed noise one period long, combed for the plucking position.
  const int burst = length + 1;
  std::vector<float> excitation(burst);
  OnePole tone((600.0 + brightness_ * 6000.0) * (0.5 + 0.5 * note.velocity));
  for (int i = 0; i < burst; ++i) excitation[i] = tone.process(rng.noise());
  const int pick = std::max(1, static_cast<int>(burst * 0.13));
  // Runs downwards so that excitation[i - pick] is still the uncombed value; running upwards would
  // feed the comb's output back into itself.
  for (int i = burst - 1; i >= pick; --i) excitation[i] -= excitation[i - pick];

  std::vector<float> line(length + 2, 0.0f);
  size_t write = 0;
  const size_t size = line.size();
  Biquad body = Biquad::peak(180.0, 1.2, body_db_);
  Biquad dc = Biquad::highpass(40.0, 0.7);
  const size_t n = audible_samples(out, note.length, 0.05);
  const float vel = note.velocity;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double gain = t < note.length ? loop_gain : damped_gain;
    // The two taps read length and length + 1 samples back. Adding size first keeps the unsigned
    // index from wrapping below zero.
    const float a = line[(write + size - length) % size];
    const float b = line[(write + size - length - 1) % size];
    float y = static_cast<float>(gain * ((1.0 - s) * a + s * b));
    if (i < excitation.size()) y += excitation[i];
    line[write] = y;
    write = (write + 1) % size;
    const float shaped = body.process(dc.process(y));
    const float fade_in = static_cast<float>(std::min(1.0, t / 0.0015));
    out[i] += shaped * vel * 0.55f * fade_in;
  }
}

// One loop serves the four kinds, which share the phase and filter variables but shape their own
// level. Velocity scales the result at the end, and for the fingered and synth kinds it also opens
// the filter.
void Bass::render(const Note& note, std::span<float> out, Rng& rng) const {
  const double f = midi_to_hz(note.pitch);
  const double vel = note.velocity;
  const size_t n = audible_samples(out, note.length, 0.05);
  double phase = 0, phase2 = 0.31;
  Biquad filter = Biquad::lowpass(400, 0.8);
  OnePole thump(300);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double rel = release_gain(t, note.length, 0.05);
    const double attack = std::min(1.0, t / 0.004);
    double y = 0;
    switch (kind_) {
      case BassKind::kUpright: {
        // Starts 0.8 % sharp, about 14 cents, and settles within a few hundredths of a second.
        const double bend = 1.0 + 0.008 * std::exp(-t / 0.03);
        phase += f * bend * kDt;
        const double body = std::exp(-t / 1.1);
        y = sine(phase) * body + 0.35 * sine(2 * phase) * std::exp(-t / 0.4) +
            0.12 * sine(3 * phase) * std::exp(-t / 0.15);
        y += 0.5 * thump.process(rng.noise()) * std::exp(-t / 0.02);
        y *= attack * rel * 0.75;
        break;
      }
      case BassKind::kFingered: {
        const double dt = f * kDt;
        phase = wrap(phase + dt);
        if ((i & 15) == 0) {
          // At brightness 0.5 and velocity 0.8 the cutoff starts at 250 + 350 + 720 = 1320 Hz and
          // falls towards 600.
          filter.retune(Biquad::lowpass(250 + brightness_ * 700 + 900 * vel * std::exp(-t / 0.08), 0.8));
        }
        y = 0.6 * filter.process(saw(phase, dt)) + 0.6 * sine(phase);
        y *= std::min(1.0, t / 0.006) * (0.6 + 0.4 * std::exp(-t / 0.5)) * rel * 0.8;
        break;
      }
      case BassKind::kSub: {
        phase += f * kDt;
        const double s = sine(phase);
        // tanh flattens the sine and adds odd harmonics; the quiet sine at twice the frequency
        // adds the even one.
        y = std::tanh(1.6 * s) * 0.7 + 0.15 * sine(2 * phase + 0.1);
        y *= std::min(1.0, t / 0.006) * (0.75 + 0.25 * std::exp(-t / 0.3)) * rel * 0.8;
        break;
      }
      case BassKind::kSynth: {
        const double dt = f * kDt;
        phase = wrap(phase + dt);
        // The second saw runs 0.6 % sharp, so at 100 Hz the pair beats 0.6 times a second.
        phase2 = wrap(phase2 + dt * 1.006);
        if ((i & 15) == 0) {
          filter.retune(Biquad::lowpass(180 + brightness_ * 500 + 2200 * vel * std::exp(-t / 0.09), 1.6));
        }
        const double osc = 0.5 * (saw(phase, dt) + saw(phase2, dt * 1.006));
        y = 0.55 * filter.process(osc) + 0.55 * sine(phase);
        y *= std::min(1.0, t / 0.003) * rel * 0.75;
        break;
      }
    }
    out[i] += static_cast<float>(y * vel);
  }
}

// Builds each kind from a few sines with separate decays. The release factor is applied on top of
// those decays, so a held note still dies away.
void Mallet::render(const Note& note, std::span<float> out, Rng& rng) const {
  const double f = midi_to_hz(note.pitch);
  const double vel = note.velocity;
  const double release_tau = kind_ == MalletKind::kBell ? 1.2 : 0.25;
  const size_t n = audible_samples(out, note.length, release_tau);
  OnePole click(3000);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double rel = release_gain(t, note.length, release_tau);
    double y = 0;
    switch (kind_) {
      case MalletKind::kVibraphone: {
        const double decay = 3.0 * std::exp(-(note.pitch - 60.0) / 30.0);
        // The gain swings between 0.78 and 1 at 5.2 Hz, starting from the middle at each note.
        const double tremolo = 1.0 - 0.22 * (0.5 + 0.5 * sine(5.2 * t));
        y = sine(f * t) * std::exp(-t / decay) + 0.25 * sine(3.93 * f * t) * std::exp(-t / 0.25) +
            0.06 * sine(9.7 * f * t) * std::exp(-t / 0.05);
        y *= tremolo;
        y += 0.3 * click.process(rng.noise()) * std::exp(-t / 0.003);
        y *= std::min(1.0, t / 0.001);
        break;
      }
      case MalletKind::kBell: {
        // Velocity sets the modulation depth, so soft strikes are purer. The factor 2.0 below
        // doubles it: full velocity starts at 2.8 radians.
        const double index = 1.4 * vel * std::exp(-t / 1.4);
        y = sine(f * t + index * sine(3.5 * f * t) / kTwoPi * 2.0) * std::exp(-t / 3.5);
        y *= std::min(1.0, t / 0.006);
        break;
      }
      case MalletKind::kMarimba: {
        y = sine(f * t) * std::exp(-t / 0.6) + 0.2 * sine(4.0 * f * t) * std::exp(-t / 0.08);
        y *= std::min(1.0, t / 0.001);
        break;
      }
    }
    out[i] += static_cast<float>(y * rel * vel * 0.35);
  }
}

}  // namespace audiogen
