// The eleven styles as the composer knows them beyond their arrangements: names, the page's genre, the
// catalogue row each arrangement was written for, and what a composition may change in it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "instruments.h"
#include "theory.h"

namespace audiogen {

inline constexpr int kStyleCount = 11;

// A mallet part that a composition may play on another mallet (with a level correction).
struct MalletSwap {
  std::string_view part;
  MalletKind to;
  double gain_db;
};

struct StyleProfile {
  Style style;
  std::string_view name;   // snake_case, as the host and the page name it ("bossa_nova")
  std::string_view genre;  // the page's genre id
  int brightness;          // of the arrangement as written, 0..100
  std::vector<std::string_view> optional_parts;  // parts a composition may leave out
  std::vector<MalletSwap> swaps;
};

const StyleProfile& style_profile(Style style);

// Position in `Style` (0 = kJazzCafe ... 10 = kDreamPop).
int style_index(Style style);
std::optional<Style> style_at(int index);
std::optional<Style> style_named(std::string_view name);

// The catalogue row whose arrangement the style is, and the key that arrangement is written in (the
// R&B row names only the tonic of its minor key).
const TrackSpec& catalogue_row(Style style);
Key arranged_key(Style style);

}  // namespace audiogen
