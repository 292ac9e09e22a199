// The eleven tracks of the built-in catalogue, as the player application lists them.
#pragma once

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
};

const std::vector<TrackSpec>& catalogue();

}  // namespace audiogen
