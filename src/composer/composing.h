// One composed track from its recipe to an MP3 that passed every quality gate: render, encode, decode and
// check. The host's background composer and the catalogue tool's --compose mode both go through here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "composition.h"
#include "fingerprint.h"
#include "quality_gates.h"

namespace audiogen {

struct ComposingOutcome {
  CompositionInfo info;      // with the rendered duration
  std::vector<uint8_t> mp3;  // the file, also kept when the gates refused it (to listen to it)
  GateReport report;         // passed, the failures and the fingerprint
  // CPU time of the calling thread spent on each step, in seconds.
  double render_cpu_seconds = 0;
  double encode_cpu_seconds = 0;
  double check_cpu_seconds = 0;

  bool accepted() const { return report.passed; }
  // The failed gates' reasons joined with "; " (empty when accepted).
  std::string rejection() const;
};

// What the gates expect of a recipe: its tempo, its key and the length its layout plans.
PlannedTrack planned_track(const Recipe& recipe, const CompositionInfo& info);

// Renders, encodes and checks the composition of (style, seed) against the fingerprints of the tracks
// already kept. Throws std::invalid_argument for a seed outside the valid range.
ComposingOutcome compose_checked(Style style, uint64_t seed, std::span<const Fingerprint> earlier);
// The same from a recipe (which tests may shorten).
ComposingOutcome compose_checked(const Recipe& recipe, std::span<const Fingerprint> earlier);

}  // namespace audiogen
