// The eleven tracks of the built-in catalogue, as the player application lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

enum class Style {
  kJazzCafe,
  kDinnerLounge,
  kBossaNova,
  kAmbientSpa,
  kChillDowntempo,
  kIndiePop,
  kElegantLounge,
  kElectronicEnergy,
  kDeepHouse,
  kSmoothRnb,
  kDreamPop,
};

// How a composition varies an arrangement's song form; the defaults keep the arrangement's own.
struct FormChoice {
  int intro_change = 0;  // -1 halves the intro (at least two bars), +1 doubles it
  int outro_extra = 0;   // bars added to (or taken from) the outro, which keeps at least two
  int body_start = 0;    // the body cycle starts at this one of its sections that is not a break
};

struct TrackSpec {
  int id = 0;
  std::string file;  // name under /audio/
  std::string title;
  std::string artist;
  std::string genre;
  std::string subgenre;
  int bpm = 0;
  std::string key;
  std::string camelot;
  int energy = 0;
  double length_seconds = 0;  // real length of the recording (the nominal duration is for display)
  Style style = Style::kJazzCafe;
  bool has_beat = true;  // false for beatless ambient pieces
  uint64_t seed = 0;     // the arrangement's random choices; 0: derived from the id
  FormChoice form{};
  uint64_t arrangement_seed() const { return seed != 0 ? seed : static_cast<uint64_t>(id) * 1000; }
};

const std::vector<TrackSpec>& catalogue();

}  // namespace audiogen
