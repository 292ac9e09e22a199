/*
 * Converts between a track's key, its numeric id and its file name, leaving the number layout to
 * the audiogen functions. Parsing is strict, so a name is accepted only if it is one that
 * track_file_name() would write for a valid key.
 */
#include "composer/library/track_id.h"

#include "composer/composition_id.h"
#include "composer/styles.h"

namespace calmeria::composed {

const std::array<audiogen::Style, kStyleCount>& all_styles() {
  static const std::array<audiogen::Style, kStyleCount> kStyles = [] {
    std::array<audiogen::Style, kStyleCount> styles{};
    // The dereference relies on every index below kStyleCount having a style.
    for (int i = 0; i < kStyleCount; ++i) styles[static_cast<std::size_t>(i)] = *audiogen::style_at(i);
    return styles;
  }();
  return kStyles;
}

std::string_view style_name(audiogen::Style style) { return audiogen::style_profile(style).name; }

std::int64_t track_id(TrackKey key) {
  return static_cast<std::int64_t>(audiogen::composition_id(key.style, static_cast<std::uint64_t>(key.seed)));
}

std::optional<TrackKey> track_key(std::int64_t id) {
  // Checked before the cast, which would turn a negative id into a huge unsigned one.
  if (id <= 0) return std::nullopt;
  const auto key = audiogen::decode_composition_id(static_cast<std::uint64_t>(id));
  if (!key) return std::nullopt;
  return TrackKey{key->style, static_cast<std::int64_t>(key->seed)};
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
  // Thirteen digits are not enough: 1000000000000 would mean seed 0, below the lowest seed.
  if (!track_key(id)) return std::nullopt;
  return id;
}

}  // namespace calmeria::composed
