/*
 * Packs a style and a seed into one number and unpacks it, checking the seed range both ways.
 */
#include "composition_id.h"

#include <algorithm>
#include <stdexcept>

#include "styles.h"

namespace audiogen {

bool valid_seed(uint64_t seed) { return seed >= 1 && seed < kSeedLimit; }

uint64_t composition_id(Style style, uint64_t seed) {
  if (!valid_seed(seed)) throw std::invalid_argument("composition seed out of range");
  return kComposedIdBase + static_cast<uint64_t>(style_index(style)) * kSeedLimit + seed;
}

std::optional<CompositionKey> decode_composition_id(uint64_t id) {
  if (id < kComposedIdBase) return std::nullopt;
  const uint64_t rest = id - kComposedIdBase;
  // The quotient is clamped while still 64 bits wide, so a huge id cannot wrap into a small,
  // plausible index when cast to int.
  const auto style = style_at(static_cast<int>(std::min<uint64_t>(rest / kSeedLimit, kStyleCount)));
  const uint64_t seed = rest % kSeedLimit;
  if (!style || !valid_seed(seed)) return std::nullopt;
  return CompositionKey{*style, seed};
}

}  // namespace audiogen
