/*
 * Hands a track to the arrangement written for its style and returns that score unchanged, so
 * callers need not know the separate functions.
 */
#include "arrangements.h"

namespace audiogen {

Score arrange(const TrackSpec& track) {
  switch (track.style) {
    case Style::kJazzCafe:
      return arrange_jazz_cafe(track);
    case Style::kDinnerLounge:
      return arrange_dinner_lounge(track);
    case Style::kElegantLounge:
      return arrange_elegant_lounge(track);
    case Style::kBossaNova:
      return arrange_bossa_nova(track);
    case Style::kAmbientSpa:
      return arrange_ambient_spa(track);
    case Style::kChillDowntempo:
      return arrange_chill_downtempo(track);
    case Style::kIndiePop:
      return arrange_indie_pop(track);
    case Style::kDreamPop:
      return arrange_dream_pop(track);
    case Style::kElectronicEnergy:
      return arrange_electronic_energy(track);
    case Style::kDeepHouse:
      return arrange_deep_house(track);
    case Style::kSmoothRnb:
      return arrange_smooth_rnb(track);
  }
  // Reached only when style holds a value outside the cases above; the caller then gets a Score
  // with its default contents.
  return {};
}

}  // namespace audiogen
