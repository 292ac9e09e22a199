#include "composer/library/track_id.h"

namespace calmeria::composed {

const std::array<audiogen::Style, kStyleCount>& all_styles() {
  using audiogen::Style;
  static constexpr std::array<Style, kStyleCount> kStyles{
      Style::kJazzCafe,       Style::kDinnerLounge, Style::kBossaNova,     Style::kAmbientSpa,
      Style::kChillDowntempo, Style::kIndiePop,     Style::kElegantLounge, Style::kElectronicEnergy,
      Style::kDeepHouse,      Style::kSmoothRnb,    Style::kDreamPop,
  };
  return kStyles;
}

std::string_view style_name(audiogen::Style style) {
  static constexpr std::array<std::string_view, kStyleCount> kNames{
      "jazz_cafe",      "dinner_lounge",     "bossa_nova", "ambient_spa", "chill_downtempo", "indie_pop",
      "elegant_lounge", "electronic_energy", "deep_house", "smooth_rnb",  "dream_pop",
  };
  const auto index = static_cast<std::size_t>(style);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::int64_t track_id(TrackKey key) {
  return kIdBase + static_cast<std::int64_t>(key.style) * kSeedLimit + key.seed;
}

std::optional<TrackKey> track_key(std::int64_t id) {
  if (id <= kIdBase) return std::nullopt;
  const std::int64_t offset = id - kIdBase;
  const std::int64_t style = offset / kSeedLimit;
  const std::int64_t seed = offset % kSeedLimit;
  if (style >= kStyleCount || seed < 1) return std::nullopt;
  return TrackKey{static_cast<audiogen::Style>(style), seed};
}

std::string track_file_name(std::int64_t id) { return std::to_string(id) + ".mp3"; }

std::optional<std::int64_t> id_of_file_name(std::string_view name) {
  constexpr std::string_view kExtension = ".mp3";
  if (!name.ends_with(kExtension)) return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - kExtension.size());
  // A composed id has exactly 13 digits (1e12 + at most 11 * 1e10).
  if (digits.size() != 13 || digits.front() == '0') return std::nullopt;
  std::int64_t id = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  if (!track_key(id)) return std::nullopt;
  return id;
}

}  // namespace calmeria::composed
