// One arrangement per style: each turns a catalogue row into a score at the row's tempo and key.
#pragma once

#include "../catalogue.h"
#include "../mixer.h"

namespace audiogen {

Score arrange_jazz_cafe(const TrackSpec& track);
Score arrange_dinner_lounge(const TrackSpec& track);
Score arrange_elegant_lounge(const TrackSpec& track);
Score arrange_bossa_nova(const TrackSpec& track);
Score arrange_ambient_spa(const TrackSpec& track);
Score arrange_chill_downtempo(const TrackSpec& track);
Score arrange_indie_pop(const TrackSpec& track);
Score arrange_dream_pop(const TrackSpec& track);
Score arrange_electronic_energy(const TrackSpec& track);
Score arrange_deep_house(const TrackSpec& track);
Score arrange_smooth_rnb(const TrackSpec& track);

// Dispatches on the track's style.
Score arrange(const TrackSpec& track);

}  // namespace audiogen
