// What a synthesised instrument is: something that renders one note into a mono buffer.
#pragma once

#include <span>

#include "dsp.h"

namespace audiogen {

// A note in absolute time. For drum kits `pitch` names the kit piece (see drums.h).
struct Note {
  double time = 0;    // seconds from the start of the track
  double length = 0;  // seconds the note is held
  double pitch = 60;  // MIDI note number
  float velocity = 0.8f;
  float pan = 0;  // added to the part's pan
};

// Instruments are stateless between notes: each note is rendered on its own and summed, so the same
// score always gives the same samples whatever order the notes are rendered in.
class Instrument {
 public:
  virtual ~Instrument() = default;
  // How long the note keeps sounding after it is released.
  virtual double release_seconds(const Note& note) const = 0;
  // Adds the note into `out`, whose first sample is the note's start and whose size covers
  // length + release.
  virtual void render(const Note& note, std::span<float> out, Rng& rng) const = 0;
};

}  // namespace audiogen
