#pragma once

// The identity of a composed track: (style, seed), its id and its file name. The id is
// 1_000_000_000_000 + style index * 10_000_000_000 + seed, with 1 <= seed < 10_000_000_000, so it never meets
// a catalogue id (1..11), stays a safe JavaScript integer, and the file name `<id>.mp3` alone gives back the
// style and the seed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "composer/catalogue.h"
#include "composer/composition_id.h"
#include "composer/styles.h"

namespace calmeria::composed {

inline constexpr auto kIdBase = static_cast<std::int64_t>(audiogen::kComposedIdBase);
inline constexpr auto kSeedLimit =
    static_cast<std::int64_t>(audiogen::kSeedLimit);  // seeds are 1 .. kSeedLimit - 1
inline constexpr int kStyleCount = audiogen::kStyleCount;

struct TrackKey {
  audiogen::Style style = audiogen::Style::kJazzCafe;
  std::int64_t seed = 1;
  bool operator==(const TrackKey&) const = default;
};

// Every style, in the order of audiogen::Style.
const std::array<audiogen::Style, kStyleCount>& all_styles();

// The style's snake_case name ("bossa_nova").
std::string_view style_name(audiogen::Style style);

// The id of (style, seed); the seed must be in range (std::invalid_argument otherwise).
std::int64_t track_id(TrackKey key);

// The style and seed of an id, or nothing when the id is not a composed track's.
std::optional<TrackKey> track_key(std::int64_t id);

// "<id>.mp3".
std::string track_file_name(std::int64_t id);

// The id of a file name `<id>.mp3` written exactly as track_file_name writes it (decimal digits, no sign, no
// leading zero, a composed track's id), or nothing.
std::optional<std::int64_t> id_of_file_name(std::string_view name);

}  // namespace calmeria::composed
