// The id of a composed track: 1_000_000_000_000 + style index * 10_000_000_000 + seed. Catalogue ids are
// 1..11, so the two never meet; every id is a safe JavaScript integer, and a file name "<id>.mp3" alone
// gives back the style and the seed.
#pragma once

#include <cstdint>
#include <optional>

#include "catalogue.h"

namespace audiogen {

inline constexpr uint64_t kComposedIdBase = 1'000'000'000'000;
inline constexpr uint64_t kSeedLimit = 10'000'000'000;  // seeds are 1 .. kSeedLimit - 1

struct CompositionKey {
  Style style = Style::kJazzCafe;
  uint64_t seed = 1;
  bool operator==(const CompositionKey&) const = default;
};

bool valid_seed(uint64_t seed);
// Throws std::invalid_argument for a seed outside 1 .. kSeedLimit - 1.
uint64_t composition_id(Style style, uint64_t seed);
// Empty for anything that is not the id of a composed track.
std::optional<CompositionKey> decode_composition_id(uint64_t id);

}  // namespace audiogen
