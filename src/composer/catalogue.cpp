/*
 * Holds the built-in track list as one constant table, each row filling a TrackSpec by position.
 * Fields a row leaves out keep their defaults: the form is the arrangement's own, the beat is on,
 * and a seed of 0 makes arrangement_seed() return the id times 1000.
 */
#include "catalogue.h"

namespace audiogen {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Row order must follow the struct's fields: energy and length are neighbouring numbers,
// and swapping them would still compile.
const std::vector<TrackSpec>& catalogue() {
  // Recordings run about 100 s (the spa piece 90 s, "The Trip" 374 s); the catalogue's nominal
  // durations (90 and 210) are for display only.
  static const std::vector<TrackSpec> kTracks{
      {1, "jazz_cafe.mp3", "Café du Matin", "Calmeria AI", "jazz-swing", "Jazz Café", 95, "Bb", "6A", 35, 100,
       Style::kJazzCafe},
      {2, "lounge_dinner.mp3", "Dîner aux Chandelles", "Calmeria AI", "lounge", "Dîner Lounge", 78, "Dm",
       "7A", 25, 100, Style::kDinnerLounge},
      {3, "bossa_nova.mp3", "Bossa do Sol", "Calmeria AI", "bossa-nova", "Bossa Nova", 110, "Am", "8A", 40,
       100, Style::kBossaNova},
      {4, "zen_spa.mp3", "Zen Garden", "Calmeria AI", "ambient", "Ambient & Spa", 65, "C", "8B", 15, 90,
       Style::kAmbientSpa, false},
      {5, "chill_soft.mp3", "Soft Afternoon", "Calmeria AI", "chill", "Chill Downtempo", 78, "G", "9B", 30,
       100, Style::kChillDowntempo},
      {6, "pop_shopping.mp3", "Boutique Stroll", "Calmeria AI", "indie", "Indie Pop", 105, "E", "12B", 55,
       100, Style::kIndiePop},
      {7, "elegant_lounge.mp3", "Grand Hotel", "Calmeria AI", "lounge", "Elegant Lounge", 72, "F", "7B", 28,
       100, Style::kElegantLounge},
      {8, "electro_workout.mp3", "Power Pulse", "Calmeria AI", "edm", "Electronic Energy", 124, "Am", "8A",
       80, 100, Style::kElectronicEnergy},
      {9, "deep_house.mp3", "Late Night Groove", "Calmeria AI", "deep-house", "Deep House", 118, "Gm", "6A",
       55, 100, Style::kDeepHouse},
      {10, "urban.mp3", "Velvet Hours", "Calmeria AI", "rnb", "Smooth R&B", 88, "Db", "12A", 50, 100,
       Style::kSmoothRnb},
      {11, "the_trip.mp3", "The Trip", "Still Corners", "indie", "Dream Pop", 100, "A", "11B", 45, 374,
       Style::kDreamPop},
  };
  // The table is const, so a caller that wants another seed or form must change its own copy.
  return kTracks;
}

}  // namespace audiogen
