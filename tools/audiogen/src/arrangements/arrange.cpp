/*
 * Chooses the arranger by the track's style; any unlisted style gets the jazz cafe arrangement.
 */
#include "arrangements.h"

namespace audiogen {

Score arrange(const TrackSpec& track) {
  switch (track.style) {
    case Style::kJazzCafe:
      return arrange_jazz_cafe(track);
    default:
      return arrange_jazz_cafe(track);
  }
  return {};
}

}  // namespace audiogen
