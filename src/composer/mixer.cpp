/*
 * Turns a score into one stereo signal: mix renders each part dry, runs it through its filters,
 * chorus and ducking, and adds it to the master and to a shared reverb send, which is reverberated
 * once after the last part. A scoped stop check, reached through a thread-local pointer, lets a
 * rendering give up between notes by throwing out of render_part and mix.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace audiogen {

namespace {

thread_local const std::function<bool()>* current_stop_check = nullptr;

}  // namespace

ScopedStopCheck::ScopedStopCheck(std::function<bool()> stop)
    : stop_(std::move(stop)), previous_(current_stop_check) {
  // The pointer refers to this object's own member, so the object must stay in place and be
  // destroyed on the thread that made it, inner scopes before outer ones.
  current_stop_check = &stop_;
}

ScopedStopCheck::~ScopedStopCheck() { current_stop_check = previous_; }

Stereo render_part(const Part& part, double length_seconds) {
  const size_t frames = seconds_to_samples(length_seconds);
  Stereo out(frames);
  // One generator runs through all the notes, so the noise depends on the part's seed and the
  // order of its notes.
  Rng rng(part.seed);
  std::vector<float> scratch;
  float part_l = 0, part_r = 0;
  for (const Note& note : part.notes) {
    if (current_stop_check != nullptr && (*current_stop_check)()) throw RenderStopped();
    const size_t start = seconds_to_samples(note.time);
    if (start >= frames || note.velocity <= 0) continue;
    // The release counts towards the span, so tails overlap later notes; they are cut at the end
    // of the piece.
    const size_t span = seconds_to_samples(note.length + part.instrument->release_seconds(note));
    const size_t size = std::min(span, frames - start);
    scratch.assign(size, 0.0f);
    part.instrument->render(note, scratch, rng);
    pan_gains(std::clamp(part.pan + note.pan, -1.0, 1.0), part_l, part_r);
    for (size_t i = 0; i < size; ++i) {
      out.left[start + i] += scratch[i] * part_l;
      out.right[start + i] += scratch[i] * part_r;
    }
  }
  return out;
}

Stereo mix(const Score& score, std::vector<PartLevel>* levels) {
  const size_t frames = seconds_to_samples(score.length_seconds);
  Stereo master(frames);
  Stereo send(frames);
  bool any_send = false;
  for (const Part& part : score.parts) {
    Stereo signal = render_part(part, score.length_seconds);
    if (part.highpass_hz > 0) apply_highpass(signal, part.highpass_hz);
    if (part.lowpass_hz > 0) apply_lowpass(signal, part.lowpass_hz);
    apply_chorus(signal, part.chorus);
    apply_ducking(signal, score.kick_times, part.duck, score.duck_recovery);
    const float gain = db_to_gain(part.gain_db);
    // The send follows the part's gain: at -6 dB (about 0.5) a send of 0.15 becomes about 0.075.
    const float send_gain = static_cast<float>(part.reverb_send) * gain;
    if (levels && !part.notes.empty()) {
      double sum = 0;
      for (size_t i = 0; i < frames; ++i)
        sum += signal.left[i] * signal.left[i] + signal.right[i] * signal.right[i];
      const double rms = std::sqrt(sum / static_cast<double>(2 * std::max<size_t>(1, frames))) * gain;
      levels->push_back({part.name, gain_to_db(rms)});
    }
    for (size_t i = 0; i < frames; ++i) {
      master.left[i] += signal.left[i] * gain;
      master.right[i] += signal.right[i] * gain;
    }
    if (send_gain > 0) {
      any_send = true;
      for (size_t i = 0; i < frames; ++i) {
        send.left[i] += signal.left[i] * send_gain;
        send.right[i] += signal.right[i] * send_gain;
      }
    }
  }
  if (any_send) {
    apply_highpass(send, 180.0);  // keeps the low end dry and tight
    apply_reverb(send, score.reverb);
    const float ret = db_to_gain(score.reverb_return_db);
    for (size_t i = 0; i < frames; ++i) {
      master.left[i] += send.left[i] * ret;
      master.right[i] += send.right[i] * ret;
    }
  }
  apply_highpass(master, 28.0);
  return master;
}

}  // namespace audiogen
