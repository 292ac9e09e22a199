/*
 * Looks up a style's fixed profile, its number and the catalogue row it is arranged from. The
 * profile table, the enum and kStyleCount must stay in step, because a Style is turned straight
 * into a table position, while names are found by a linear search.
 */
#include "styles.h"

#include <algorithm>

namespace audiogen {

namespace {

// Built on first use and never changed afterwards, so references into it stay valid for callers to
// keep.
const std::vector<StyleProfile>& profiles() {
  // In the order of `Style`.
  static const std::vector<StyleProfile> kProfiles{
      {Style::kJazzCafe, "jazz_cafe", "jazz-swing", 40, {"vibes"}, {{"vibes", MalletKind::kMarimba, 1}}},
      {Style::kDinnerLounge,
       "dinner_lounge",
       "lounge",
       30,
       {"strings", "vibes"},
       {{"vibes", MalletKind::kBell, -5}}},
      {Style::kBossaNova, "bossa_nova", "bossa-nova", 45, {"flute"}, {}},
      {Style::kAmbientSpa,
       "ambient_spa",
       "ambient",
       25,
       {"glass"},
       {{"bells", MalletKind::kVibraphone, 3}, {"glass", MalletKind::kVibraphone, -1}}},
      {Style::kChillDowntempo, "chill_downtempo", "chill", 35, {}, {}},
      {Style::kIndiePop, "indie_pop", "indie", 65, {"strum"}, {}},
      {Style::kElegantLounge,
       "elegant_lounge",
       "lounge",
       35,
       {"strings"},
       {{"bells", MalletKind::kVibraphone, 4}}},
      {Style::kElectronicEnergy, "electronic_energy", "edm", 80, {"arp"}, {}},
      {Style::kDeepHouse, "deep_house", "deep-house", 50, {"bell"}, {{"bell", MalletKind::kVibraphone, 3}}},
      {Style::kSmoothRnb, "smooth_rnb", "rnb", 40, {"pad", "bell"}, {{"bell", MalletKind::kBell, -4}}},
      {Style::kDreamPop, "dream_pop", "indie", 45, {}, {}},
  };
  return kProfiles;
}

}  // namespace

int style_index(Style style) { return static_cast<int>(style); }

std::optional<Style> style_at(int index) {
  // Checked before the cast, so an index out of range yields no value instead of an invalid Style.
  if (index < 0 || index >= kStyleCount) return std::nullopt;
  return static_cast<Style>(index);
}

std::optional<Style> style_named(std::string_view name) {
  for (const auto& p : profiles()) {
    if (p.name == name) return p.style;
  }
  return std::nullopt;
}

const StyleProfile& style_profile(Style style) {
  return profiles().at(static_cast<size_t>(style_index(style)));
}

const TrackSpec& catalogue_row(Style style) {
  const auto& rows = catalogue();
  // Takes the first row with this style, so the catalogue must hold at least one for every style.
  return *std::find_if(rows.begin(), rows.end(), [&](const TrackSpec& t) { return t.style == style; });
}

Key arranged_key(Style style) {
  Key key = parse_key(catalogue_row(style).key);
  // A row key of "D" parses as major and becomes D minor here; a key already minor is unaffected.
  if (style == Style::kSmoothRnb) key.minor = true;
  return key;
}

}  // namespace audiogen
