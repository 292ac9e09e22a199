// French titles for composed tracks, from a word list per style: "Noun Adjective", "Noun Complement",
// then "Noun Adjective Complement" ("Terrasse Dorée", "Brise de Bahia", "Lueur Profonde sur les Toits").
#pragma once

#include <cstdint>
#include <string>

#include "catalogue.h"

namespace audiogen {

// A pure function of (style, seed). Seeds 1 .. title_count(style) give distinct titles within a style (the
// two-word titles come first); larger seeds cycle through them again.
std::string composition_title(Style style, uint64_t seed);
uint64_t title_count(Style style);

}  // namespace audiogen
