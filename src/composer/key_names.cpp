#include "key_names.h"

#include <array>

namespace audiogen {

std::string key_name(const Key& key) {
  static constexpr std::array<const char*, 12> kMajor{"C",  "Db", "D",  "Eb", "E",  "F",
                                                      "F#", "G",  "Ab", "A",  "Bb", "B"};
  static constexpr std::array<const char*, 12> kMinor{"Cm",  "C#m", "Dm",  "Ebm", "Em",  "Fm",
                                                      "F#m", "Gm",  "G#m", "Am",  "Bbm", "Bm"};
  const int pc = ((key.tonic % 12) + 12) % 12;
  return key.minor ? kMinor[pc] : kMajor[pc];
}

std::string camelot(const Key& key) {
  // A fifth up is one step clockwise; a minor key shares its number with its relative major.
  const int major_tonic = ((key.tonic + (key.minor ? 3 : 0)) % 12 + 12) % 12;
  const int number = (8 + 7 * major_tonic) % 12;
  return std::to_string(number == 0 ? 12 : number) + (key.minor ? "A" : "B");
}

Key transposed(const Key& key, int semitones) {
  Key out = key;
  out.tonic = ((key.tonic + semitones) % 12 + 12) % 12;
  return out;
}

}  // namespace audiogen
