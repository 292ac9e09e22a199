/*
 * Reduces a chromagram to twelve bytes per second, converts those bytes to and from prefixed
 * base64 text, and measures how far apart two such sequences are. Seconds are scaled
 * independently, so loudness drops out before the comparison, which slides one sequence against
 * the other and keeps the best mean distance. An all-zero block marks a silent second, and the
 * comparison depends on that convention.
 */
#include "fingerprint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audiogen {
namespace {

constexpr std::string_view kPrefix = "c1:";
constexpr int kMaxShiftSeconds = 8;
constexpr size_t kMinOverlapSeconds = 20;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as zero bits and show up as '=': one leftover byte gives two characters
    // and "==", two give three and "=".
    const uint32_t chunk = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

// Strict decoder: the length must be a multiple of 4, and '=' may stand only in the last two
// places of the final group. Empty text decodes to no bytes.
std::optional<std::vector<uint8_t>> unbase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t chunk = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      uint32_t value = 0;
      if (c == '=' && j >= 2 && i + 4 == text.size()) {
        ++padding;
      } else if (padding > 0) {
        // Rejects a character after padding, as in "AB=C".
        return std::nullopt;
      } else {
        // The length 64 keeps the array's terminating zero from matching.
        const char* found = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!found) return std::nullopt;
        value = static_cast<uint32_t>(found - kAlphabet);
      }
      chunk = (chunk << 6) | value;
    }
    out.push_back(static_cast<uint8_t>(chunk >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(chunk));
  }
  return out;
}

// Both blocks must have a non-zero entry, or the division is 0/0. One class at 255 against the
// same class plus another at 255 gives 1 - 1/sqrt(2), about 0.29.
double cosine_distance(const uint8_t* a, const uint8_t* b) {
  double product = 0, energy_a = 0, energy_b = 0;
  for (int pc = 0; pc < 12; ++pc) {
    const double x = a[pc], y = b[pc];
    product += x * y, energy_a += x * x, energy_b += y * y;
  }
  return 1.0 - product / std::sqrt(energy_a * energy_b);
}

bool silent(const uint8_t* block) {
  return std::all_of(block, block + 12, [](uint8_t v) { return v == 0; });
}

}  // namespace

Fingerprint make_fingerprint(const Chromagram& chromagram) {
  Fingerprint fingerprint;
  if (chromagram.frames.empty() || chromagram.hop_seconds <= 0) return fingerprint;
  // Only whole seconds count: 10 frames at a hop of 0.25 s span 2.5 s and give 2 profiles, with
  // frames 8 and 9 left out. Less than a second gives an empty fingerprint.
  const size_t seconds =
      static_cast<size_t>(static_cast<double>(chromagram.frames.size()) * chromagram.hop_seconds);
  std::vector<std::array<double, 12>> sums(seconds, std::array<double, 12>{});
  for (size_t f = 0; f < chromagram.frames.size(); ++f) {
    const size_t second = static_cast<size_t>(static_cast<double>(f) * chromagram.hop_seconds);
    if (second >= seconds) break;
    for (int pc = 0; pc < 12; ++pc) sums[second][pc] += chromagram.frames[f][pc];
  }
  fingerprint.chroma_per_second.reserve(seconds * 12);
  for (const auto& sum : sums) {
    // Each second is scaled by its own peak; a peak of zero writes zeros instead of dividing.
    const double peak = *std::max_element(sum.begin(), sum.end());
    for (double v : sum) {
      fingerprint.chroma_per_second.push_back(peak > 0 ? static_cast<uint8_t>(std::lround(255.0 * v / peak))
                                                       : 0);
    }
  }
  return fingerprint;
}

std::string fingerprint_to_text(const Fingerprint& fingerprint) {
  return std::string(kPrefix) + base64(fingerprint.chroma_per_second);
}

std::optional<Fingerprint> fingerprint_from_text(std::string_view text) {
  if (!text.starts_with(kPrefix)) return std::nullopt;
  auto bytes = unbase64(text.substr(kPrefix.size()));
  if (!bytes || bytes->size() % 12 != 0) return std::nullopt;
  return Fingerprint{.chroma_per_second = std::move(*bytes)};
}

double fingerprint_distance(const Fingerprint& a, const Fingerprint& b) {
  const long na = static_cast<long>(a.seconds()), nb = static_cast<long>(b.seconds());
  // Short pieces need just over half the shorter length: two of 30 s need 16 seconds, two of 60 s
  // need the full 20. The + 1 keeps this at least 1, so the mean below never divides by zero.
  const size_t needed = std::min<size_t>(kMinOverlapSeconds, static_cast<size_t>(std::min(na, nb)) / 2 + 1);
  double best = 1.0;
  for (long shift = -kMaxShiftSeconds; shift <= kMaxShiftSeconds; ++shift) {
    double sum = 0;
    size_t compared = 0;
    // Second i of a meets second i + shift of b; with a negative shift, i starts at -shift so that
    // b's index begins at 0.
    for (long i = std::max(0L, -shift); i < na && i + shift < nb; ++i) {
      const uint8_t* x = &a.chroma_per_second[static_cast<size_t>(i) * 12];
      const uint8_t* y = &b.chroma_per_second[static_cast<size_t>(i + shift) * 12];
      if (silent(x) || silent(y)) continue;
      sum += cosine_distance(x, y);
      ++compared;
    }
    if (compared >= needed) best = std::min(best, sum / static_cast<double>(compared));
  }
  return best;
}

}  // namespace audiogen
