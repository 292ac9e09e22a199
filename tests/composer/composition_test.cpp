// Composed tracks: ids, recipes, metadata and titles (cheap, nothing rendered), then a few short renders
// for the ending, the inner silences and the bytes' determinism.
#include "composer/composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "composer/arrangements/arrangements.h"
#include "composer/catalogue.h"
#include "composer/composition_id.h"
#include "composer/key_names.h"
#include "composer/recipe.h"
#include "composer/styles.h"
#include "composer/titles.h"
#include "composer/variation.h"

namespace audiogen {
namespace {

std::vector<Style> all_styles() {
  std::vector<Style> styles;
  for (int i = 0; i < kStyleCount; ++i) styles.push_back(*style_at(i));
  return styles;
}

// An id is 10^12 plus the style's index times 10^10 plus the seed. Bossa nova has index 2, so seed
// 7 gives 1'020'000'000'007. The seed must stay within 1 to 9'999'999'999, or it would spill into
// the style digits.
TEST(CompositionId, RoundTripsAndNeverMeetsTheCatalogue) {
  for (Style style : all_styles()) {
    for (uint64_t seed : {1ull, 2ull, 4242ull, 9'999'999'999ull}) {
      const uint64_t id = composition_id(style, seed);
      // The catalogue's ids end at 11, so a larger id cannot be mistaken for one of its tracks.
      EXPECT_GT(id, 11u);
      EXPECT_LE(id, (1ull << 53) - 1) << "a safe JavaScript integer";
      const auto decoded = decode_composition_id(id);
      ASSERT_TRUE(decoded.has_value()) << id;
      EXPECT_EQ(decoded->style, style);
      EXPECT_EQ(decoded->seed, seed);
    }
  }
  EXPECT_EQ(composition_id(Style::kBossaNova, 7), 1'020'000'000'007u);
  for (uint64_t id = 0; id <= 11; ++id) EXPECT_FALSE(decode_composition_id(id)) << id;
  EXPECT_FALSE(decode_composition_id(1'000'000'000'000)) << "seed 0";
  EXPECT_FALSE(decode_composition_id(1'110'000'000'001)) << "no twelfth style";
  EXPECT_THROW(composition_id(Style::kJazzCafe, 0), std::invalid_argument);
  EXPECT_THROW(composition_id(Style::kJazzCafe, 10'000'000'000), std::invalid_argument);
}

// The wheel moves one number per fifth (C 8B, G 9B), and a minor key shares its number with its
// relative major (Am 8A, C 8B). The table also fixes one spelling per key: key_name has to say
// "Db" and not "C#", or the lookup fails.
TEST(KeyNames, CamelotWheel) {
  const std::map<std::string, std::string> wheel{
      {"C", "8B"},   {"G", "9B"},   {"D", "10B"},  {"A", "11B"},   {"E", "12B"},   {"B", "1B"},
      {"F#", "2B"},  {"Db", "3B"},  {"Ab", "4B"},  {"Eb", "5B"},   {"Bb", "6B"},   {"F", "7B"},
      {"Am", "8A"},  {"Em", "9A"},  {"Bm", "10A"}, {"F#m", "11A"}, {"C#m", "12A"}, {"G#m", "1A"},
      {"Ebm", "2A"}, {"Bbm", "3A"}, {"Fm", "4A"},  {"Cm", "5A"},   {"Gm", "6A"},   {"Dm", "7A"}};
  for (int tonic = 0; tonic < 12; ++tonic) {
    for (bool minor : {false, true}) {
      const Key key{tonic, minor};
      const std::string name = key_name(key);
      ASSERT_TRUE(wheel.contains(name)) << name;
      EXPECT_EQ(camelot(key), wheel.at(name)) << name;
      // The printed name has to parse back to the same key, because other tests go from a name to
      // its Camelot code through parse_key.
      const Key back = parse_key(name);
      EXPECT_EQ(back.tonic, tonic);
      EXPECT_EQ(back.minor, minor);
    }
  }
}

// A composition can be made again from its id alone only if planning depends on nothing but style
// and seed, so two separate calls must agree.
TEST(Recipe, IsAPureFunctionOfStyleAndSeed) {
  for (Style style : all_styles()) {
    const Recipe a = plan_composition(style, 77);
    const Recipe b = plan_composition(style, 77);
    EXPECT_EQ(a.transpose, b.transpose);
    EXPECT_EQ(a.bpm, b.bpm);
    EXPECT_EQ(a.energy, b.energy);
    EXPECT_EQ(a.target_seconds, b.target_seconds);
    EXPECT_EQ(a.left_out, b.left_out);
    EXPECT_EQ(a.arrangement_seed, b.arrangement_seed);
    const CompositionInfo ia = describe_composition(a), ib = describe_composition(b);
    EXPECT_EQ(ia.title, ib.title);
    EXPECT_EQ(ia.key, ib.key);
  }
}

// Counts the different values met over 200 seeds. The minimums show that each choice really
// varies; a choice stuck at one value would leave a set of size 1.
TEST(Recipe, SeedsVaryKeyTempoEnergyLengthFormAndParts) {
  for (Style style : all_styles()) {
    std::set<int> transposes, bpms, energies, lengths, intros, bodies;
    std::set<uint64_t> arrangement_seeds;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      const Recipe r = plan_composition(style, seed);
      transposes.insert(r.transpose);
      bpms.insert(r.bpm);
      energies.insert(r.energy);
      // Lengths are cut to whole seconds first, so fractions alone cannot make up the fifty
      // different values.
      lengths.insert(static_cast<int>(r.target_seconds));
      intros.insert(r.form.intro_change);
      bodies.insert(r.form.body_start);
      arrangement_seeds.insert(r.arrangement_seed);
    }
    // All twelve transpositions have to turn up, so each style can be heard in every key of its
    // mode.
    EXPECT_EQ(transposes.size(), 12u);
    EXPECT_GE(bpms.size(), 5u);
    EXPECT_GE(energies.size(), 8u);
    EXPECT_GE(lengths.size(), 50u);
    EXPECT_EQ(intros.size(), 3u);
    EXPECT_EQ(bodies.size(), 3u);
    EXPECT_EQ(arrangement_seeds.size(), 200u);
  }
}

TEST(Recipe, StaysWithinTheStyle) {
  const std::map<Style, std::string> genres{
      {Style::kJazzCafe, "jazz-swing"},  {Style::kDinnerLounge, "lounge"},  {Style::kBossaNova, "bossa-nova"},
      {Style::kAmbientSpa, "ambient"},   {Style::kChillDowntempo, "chill"}, {Style::kIndiePop, "indie"},
      {Style::kElegantLounge, "lounge"}, {Style::kElectronicEnergy, "edm"}, {Style::kDeepHouse, "deep-house"},
      {Style::kSmoothRnb, "rnb"},        {Style::kDreamPop, "indie"}};
  for (Style style : all_styles()) {
    const TrackSpec& row = catalogue_row(style);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      const Recipe r = plan_composition(style, seed);
      const CompositionInfo info = describe_composition(r);
      // The tempo may move 8 % either way, with half a BPM of slack for rounding to a whole
      // number. A row at 118 BPM allows 109 to 127.
      EXPECT_GE(info.bpm, row.bpm * 0.92 - 0.5) << row.file;
      EXPECT_LE(info.bpm, row.bpm * 1.08 + 0.5) << row.file;
      // The range from -5 to 6 holds each of the twelve transpositions exactly once and moves the
      // music by no more than half an octave.
      EXPECT_GE(r.transpose, -5);
      EXPECT_LE(r.transpose, 6);
      // The expected key starts from arranged_key, not from the row's own key, as the two can
      // differ: the R&B row says "Db" while its music is in D-flat minor.
      EXPECT_EQ(info.key, key_name(transposed(arranged_key(style), r.transpose)));
      EXPECT_EQ(info.camelot, camelot(parse_key(info.key)));
      EXPECT_LE(std::abs(info.energy - row.energy), 12) << row.file;
      EXPECT_GE(info.energy, 0);
      EXPECT_LE(info.energy, 100);
      EXPECT_GE(info.brightness, 0);
      EXPECT_LE(info.brightness, 100);
      EXPECT_GE(r.target_seconds, 120);
      EXPECT_LE(r.target_seconds, 240);
      EXPECT_EQ(info.genre, genres.at(style));
      EXPECT_EQ(info.subgenre, row.subgenre);
      EXPECT_EQ(info.artist, "Calmeria AI");
      EXPECT_EQ(info.has_beat, row.has_beat);
      EXPECT_EQ(decode_composition_id(info.id), (CompositionKey{style, seed}));
    }
  }
  EXPECT_EQ(style_profile(Style::kBossaNova).name, "bossa_nova");
  EXPECT_EQ(style_named("dream_pop"), Style::kDreamPop);
}

// The recipe's tempo and length enter the spec before arranging, while its transposition stays out
// and is applied to the finished score. Moving the key in the spec as well would transpose the
// piece twice.
TEST(Recipe, ArrangementsFollowTheRecipesTempoAndForm) {
  const Recipe r = plan_composition(Style::kJazzCafe, 5);
  const TrackSpec spec = composition_spec(r);
  EXPECT_EQ(spec.bpm, r.bpm);
  EXPECT_EQ(spec.key, catalogue_row(Style::kJazzCafe).key) << "the arrangement's own key; the score moves";
  const Score score = arrange(spec);
  EXPECT_DOUBLE_EQ(score.length_seconds, r.target_seconds);
  // Another seed, another arrangement of the same style.
  const Score other = arrange(composition_spec(plan_composition(Style::kJazzCafe, 6)));
  // Different note totals prove that the arrangements differ. Equal totals would not prove them
  // the same, so a change to the arranger may call for another pair of seeds.
  EXPECT_NE(score.parts[0].notes.size() + score.parts[1].notes.size(),
            other.parts[0].notes.size() + other.parts[1].notes.size());
}

// Accepts ASCII letters, spaces, apostrophes, hyphens and the listed accented letters; digits and
// other punctuation fail. The text is walked as UTF-8, since an accented letter takes more than
// one byte.
bool french_text(const std::string& s) {
  static const std::string kAccented = "àâäçéèêëîïôöùûüÿœÀÂÇÉÈÊÎÔŒÙÛ";
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isalpha(c) || c == ' ' || c == '\'' || c == '-') continue;
    if (c < 0x80) return false;
    // A lead byte of the form 110xxxxx starts a two-byte letter: É is C3 89, and C3 & E0 gives C0.
    // Anything else is read as three bytes, so a curly apostrophe is looked up whole and refused.
    const size_t len = (c & 0xE0) == 0xC0 ? 2 : 3;
    if (kAccented.find(s.substr(i, len)) == std::string::npos) return false;
    // The loop adds one itself, so only the remaining bytes of the letter are skipped here.
    i += len - 1;
  }
  return true;
}

TEST(Titles, DistinctFrenchAndNeverRepeatingAWord) {
  for (Style style : all_styles()) {
    EXPECT_GE(title_count(style), 5000u);
    std::set<std::string> seen;
    // Runs through the style's whole cycle of titles, which must not repeat before title_count
    // seeds have passed. After that it starts again, so seed 1 + title_count gives the title of
    // seed 1.
    for (uint64_t seed = 1; seed <= title_count(style); ++seed) {
      const std::string title = composition_title(style, seed);
      EXPECT_TRUE(seen.insert(title).second) << "twice: " << title;
      EXPECT_TRUE(french_text(title)) << title;
      // isupper does not recognise a UTF-8 accented capital, so a first byte of 0x80 or more is
      // accepted as well.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(title[0])) ||
                  static_cast<unsigned char>(title[0]) >= 0x80)
          << title;
      EXPECT_EQ(title.find("  "), std::string::npos) << title;
      std::istringstream words(title);
      std::set<std::string> distinct;
      // Words under four bytes, such as "de" or "la", may come back. Length is in bytes and case
      // matters, so "Nuit" and "nuit" would count as two words.
      for (std::string w; words >> w;) EXPECT_TRUE(w.size() < 4 || distinct.insert(w).second) << title;
    }
    EXPECT_EQ(composition_title(style, 1), composition_title(style, 1 + title_count(style)));
  }
  EXPECT_NE(composition_title(Style::kBossaNova, 3), composition_title(Style::kBossaNova, 4));
}

TEST(Variation, TransposesPitchedPartsAndLeavesTheDrums) {
  const Score original = arrange(catalogue_row(Style::kDeepHouse));
  for (int semitones : {-5, 3, 6}) {
    Score moved = original;
    transpose_score(moved, semitones);
    int pitched = 0;
    for (size_t p = 0; p < original.parts.size(); ++p) {
      const bool drums = is_drum_part(original.parts[p]);
      // Has to stop the test on a mismatch, because the loop below uses one index for both note
      // lists.
      ASSERT_EQ(moved.parts[p].notes.size(), original.parts[p].notes.size());
      for (size_t i = 0; i < original.parts[p].notes.size(); ++i) {
        const Note& before = original.parts[p].notes[i];
        const Note& after = moved.parts[p].notes[i];
        EXPECT_EQ(after.time, before.time);
        if (drums) {
          EXPECT_EQ(after.pitch, before.pitch);
          continue;
        }
        ++pitched;
        const int shift = static_cast<int>(after.pitch - before.pitch);
        // A note pushed out of the playable range may be folded back by an octave. For a move of 6
        // semitones the accepted shifts are 6, 18 and -6.
        EXPECT_TRUE(shift == semitones || shift == semitones + 12 || shift == semitones - 12) << shift;
        EXPECT_GE(after.pitch, kLowestPitch);
        EXPECT_LE(after.pitch, kHighestPitch);
      }
    }
    // Guards against a pass with nothing checked, as would happen if every part were taken for
    // drums.
    EXPECT_GT(pitched, 100);
  }
}

TEST(Variation, EnergyIsAudibleInTheDrums) {
  // The same arrangement varied at the bottom and the top of the style's energy range.
  Recipe low = plan_composition(Style::kSmoothRnb, 1);
  // Copied before the energies are set, so the two recipes share seed, tempo and form and differ
  // in energy alone.
  Recipe high = low;
  low.energy = catalogue_row(Style::kSmoothRnb).energy - 12;
  high.energy = catalogue_row(Style::kSmoothRnb).energy + 12;
  // Arranged once and then copied, so any difference between the two scores comes from vary_score.
  const Score arranged = arrange(composition_spec(low));
  Score quiet = arranged, lively = arranged;
  vary_score(quiet, low);
  vary_score(lively, high);
  // Returns a copy of the first drum part. The score must have one, since the search result is
  // dereferenced without a check.
  auto drums = [](const Score& s) { return *std::find_if(s.parts.begin(), s.parts.end(), is_drum_part); };
  EXPECT_GE(drums(lively).gain_db - drums(quiet).gain_db, 5.0);
  // The quiet version must keep fewer than nine tenths of the notes, written without division: 89
  // against 100 passes (890 < 900), 90 does not.
  EXPECT_LT(drums(quiet).notes.size() * 10, drums(lively).notes.size() * 9) << "ghost notes thinned out";
}

// A short piece of the recipe, to keep the renders cheap.
Recipe short_recipe(Style style, uint64_t seed) {
  // Only the length is replaced, so key, tempo and seeds stay as planned. 24 s lies below the 120
  // s minimum that planned recipes keep to.
  Recipe r = plan_composition(style, seed);
  r.target_seconds = 24;
  return r;
}

TEST(Rendering, EndsOnItsFadeWithNoSilenceInside) {
  // The beatless spa piece has the slowest sounds; deep house stops its drums in its breaks.
  for (auto [style, seed] : {std::pair{Style::kAmbientSpa, 3ull}, std::pair{Style::kDeepHouse, 8ull}}) {
    const ComposedTrack track = render_composition(short_recipe(style, seed));
    EXPECT_LE(track.silence.trailing_seconds, 0.06) << style_profile(style).name;
    EXPECT_LE(track.silence.longest_inner_seconds, 0.3) << style_profile(style).name;
    EXPECT_LE(track.silence.leading_seconds, 0.5) << style_profile(style).name;
    // The reported duration is counted from the rendered frames, not copied from the target, so
    // the next check leaves half a second of room around 24 s.
    EXPECT_DOUBLE_EQ(track.info.duration_seconds, static_cast<double>(track.audio.frames()) / kSampleRate);
    EXPECT_NEAR(track.info.duration_seconds, 24.0, 0.5);
    EXPECT_NEAR(track.loudness_lufs, -16.0, 0.3);
    // -1.5 dB is a gain of about 0.841, with a small allowance for float rounding. This is the
    // level before MP3 encoding, which can raise peaks.
    EXPECT_LE(track.peak, db_to_gain(-1.5) + 1e-6);
  }
}

// Each file is rendered and encoded from scratch, so state left over from an earlier run, or a
// time written into the tag, would break the equality.
TEST(Rendering, SameSeedSameBytesOtherSeedOtherBytes) {
  const auto a = composition_mp3(render_composition(short_recipe(Style::kBossaNova, 11)));
  const auto b = composition_mp3(render_composition(short_recipe(Style::kBossaNova, 11)));
  const auto c = composition_mp3(render_composition(short_recipe(Style::kBossaNova, 12)));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // The ID3 tag leads, with the title and key; the MPEG stream follows it.
  ASSERT_GT(a.size(), 10u);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 3), "ID3");
  // ID3v2 stores its size as four bytes of seven bits each and leaves out the 10-byte header. Size
  // bytes 0, 0, 2, 1 mean 257, so the audio would start at byte 267.
  const size_t tag = 10 + ((a[6] << 21) | (a[7] << 14) | (a[8] << 7) | a[9]);
  const std::string head(a.begin(), a.begin() + static_cast<long>(tag));
  const CompositionInfo info = describe_composition(plan_composition(Style::kBossaNova, 11));
  // The search compares raw bytes, so the tag must store the title in the same encoding as the
  // string.
  EXPECT_NE(head.find(info.title), std::string::npos);
  EXPECT_NE(head.find("TKEY"), std::string::npos);
  ASSERT_GT(a.size(), tag + 2);
  EXPECT_EQ(a[tag], 0xFF);
  // An MPEG frame opens with eleven set bits: the whole first byte and the top three bits of the
  // second.
  EXPECT_EQ(a[tag + 1] & 0xE0, 0xE0);
}

}  // namespace
}  // namespace audiogen
