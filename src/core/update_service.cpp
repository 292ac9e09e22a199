/*
 * Holds the decisions of an update check without doing any network work. endpoint() builds the
 * address to ask, and interpret_answer() turns the status and body into no update, a complete
 * record or an error text. It relies on compare_versions() to offer strictly newer releases.
 * expected_trusted_comment() gives the text that names one release on one platform.
 */
#include "core/update_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

namespace calmeria::core::updates {
namespace {

// The text after a hyphen is not kept, just the fact that there was one, so 2.0-rc1 and 2.0-rc2
// compare as equal.
struct Version {
  std::vector<unsigned long> numbers;
  bool prerelease = false;
};

std::optional<Version> parse_version(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  size_t suffix = text.find_first_of("-+");
  Version version;
  // The first of the two marks decides: 1.4.0-beta+7 is a prerelease, while 1.4.0+7-x has build
  // data and is not.
  version.prerelease = suffix != std::string_view::npos && text[suffix] == '-';
  std::string_view core = text.substr(0, suffix);
  while (true) {
    size_t dot = core.find('.');
    std::string_view part = core.substr(0, dot);
    unsigned long number = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    // Each part must be a whole number that fits. Empty text, 1..2, 1.2. and 1.x are refused, as
    // is a number too large for the type.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    version.numbers.push_back(number);
    if (dot == std::string_view::npos) break;
    core.remove_prefix(dot + 1);
  }
  return version;
}

// The scheme is compared without regard to case, and at least one character must follow it. The
// length test also keeps the loop within the text.
bool is_https_address(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

// Missing and wrongly typed fields both become empty text. interpret_answer() then refuses an
// empty version, address or signature in a newer release, while date and notes may stay empty.
std::string text_field(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string endpoint(std::string_view origin, Platform platform, std::string_view current_version) {
  while (!origin.empty() && origin.back() == '/') origin.remove_suffix(1);
  std::string url(origin);
  url += "/v1/";
  url += target_name(platform.os);
  url += '/';
  url += arch_name(platform.arch);
  url += '/';
  url += current_version;
  return url;
}

std::string expected_trusted_comment(std::string_view version, Platform platform) {
  std::string comment = "calmeria ";
  comment += version;
  comment += ' ';
  comment += target_name(platform.os);
  comment += ' ';
  comment += arch_name(platform.arch);
  return comment;
}

// Parts compare as numbers, with missing ones taken as zero: 1.10 is above 1.9, and 1.2 equals
// 1.2.0. When the numbers tie, a prerelease ranks below the plain release, so 2.0-rc1 is older
// than 2.0.
std::optional<int> compare_versions(std::string_view a, std::string_view b) {
  std::optional<Version> left = parse_version(a);
  std::optional<Version> right = parse_version(b);
  if (!left || !right) return std::nullopt;
  size_t count = std::max(left->numbers.size(), right->numbers.size());
  for (size_t i = 0; i < count; ++i) {
    unsigned long x = i < left->numbers.size() ? left->numbers[i] : 0;
    unsigned long y = i < right->numbers.size() ? right->numbers[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  if (left->prerelease != right->prerelease) return left->prerelease ? -1 : 1;
  return 0;
}

CheckOutcome interpret_answer(long http_status, std::string_view body, std::string_view current_version) {
  // This status carries no body, so it is answered before any parsing.
  if (http_status == 204) return NoUpdate{};
  if (http_status == 404) return std::string("no release is published for this platform");
  if (http_status != 200) return "the update service answered with status " + std::to_string(http_status);

  nlohmann::json record = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object()) return std::string("the update service's answer is not a JSON object");
  UpdateRecord update{text_field(record, "version"), text_field(record, "date"), text_field(record, "notes"),
                      text_field(record, "url"), text_field(record, "signature")};
  std::optional<int> order = compare_versions(update.version, current_version);
  if (!order) return std::string("the update's version is missing or invalid");
  // An equal or older release ends here, before its address and signature are looked at, so an
  // incomplete record for it is not an error.
  if (*order <= 0) return NoUpdate{};
  if (!is_https_address(update.url)) return std::string("the update's address is not an HTTPS address");
  // This tests presence alone; the signature is not verified in this function.
  if (update.signature.empty()) return std::string("the update carries no signature");
  return update;
}

}  // namespace calmeria::core::updates
