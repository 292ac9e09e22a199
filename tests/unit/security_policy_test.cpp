/*
 * Checks the text built by content_security_policy by parsing it back into a map from directive to
 * sources, so the tests compare directives and not one long string. The script test recomputes the
 * hashes from the fixture files with libsodium and compares them with those the asset table put in
 * the policy. The other two build the policy with no hashes, once with every origin set and once
 * with none.
 */
#include "core/security_policy.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/asset_table.h"

namespace calmeria::assets {
const AssetTable& fixture_assets();
}

namespace calmeria::policy {
namespace {

namespace fs = std::filesystem;

// directive -> its sources, parsed back from the policy text
std::map<std::string, std::vector<std::string>> parse(const std::string& policy) {
  std::map<std::string, std::vector<std::string>> directives;
  std::stringstream stream(policy);
  std::string directive;
  while (std::getline(stream, directive, ';')) {
    std::stringstream words(directive);
    std::string name;
    // Extraction skips the space left after the semicolon, so the first word is the directive name
    // and the rest are its sources.
    words >> name;
    // Browsers ignore a repeated directive, so a second one would silently lose its sources; the
    // map alone would merge the two and hide that.
    EXPECT_FALSE(directives.contains(name)) << "directive given twice: " << name;
    auto& sources = directives[name];
    for (std::string source; words >> source;) sources.push_back(source);
  }
  return directives;
}

std::string base64_sha256_of_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // The length macro counts the terminating NUL, which lets the array be returned as a C string.
  char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return text;
}

// Every field has a different host, so a value placed in the wrong directive shows up as a
// mismatch.
const PolicyOrigins kOrigins{
    .api_host = "api.example.fr",
    .auth_domain = "auth.example.fr",
    .analytics_ingest_origin = "https://ingest.analytics.example",
    .analytics_assets_origin = "https://assets.analytics.example",
    .error_reporting_domain = "errors.example",
    .human_verification_origin = "https://challenge.example",
    .update_origin = "https://updates.example.fr",
    .media_storage_host = "media.example.fr",
    .maker_domain = "example.fr",
};

TEST(SecurityPolicy, ScriptSrcHasOneHashPerEmbeddedScriptAndNothingInline) {
  const auto& table = assets::fixture_assets();
  const auto directives = parse(content_security_policy(kOrigins, table.script_hashes));

  // A multiset, so a hash written twice, or missing for one of two identical scripts, is still a
  // difference.
  std::multiset<std::string> expected_hashes;
  for (const auto& item : fs::recursive_directory_iterator(CALMERIA_FIXTURE_DIST)) {
    if (item.path().extension() == ".js")
      expected_hashes.insert("'sha256-" + base64_sha256_of_file(item) + "'");
  }
  // Keeps the comparison below from passing on two empty sets if the fixture directory holds no
  // scripts.
  ASSERT_EQ(expected_hashes.size(), 2u);

  std::multiset<std::string> hashes;
  std::set<std::string> others;
  for (const std::string& source : directives.at("script-src")) {
    if (source.starts_with("'sha256-")) {
      hashes.insert(source);
    } else {
      others.insert(source);
    }
  }
  EXPECT_EQ(hashes, expected_hashes);
  EXPECT_EQ(others, (std::set<std::string>{"'self'", "https://challenge.example"}));
}

TEST(SecurityPolicy, DirectivesNameTheConfiguredOrigins) {
  const auto directives = parse(content_security_policy(kOrigins, {}));
  using Sources = std::vector<std::string>;
  EXPECT_EQ(directives.at("default-src"), Sources{"'self'"});
  EXPECT_EQ(directives.at("base-uri"), Sources{"'self'"});
  EXPECT_EQ(directives.at("form-action"), Sources{"'self'"});
  EXPECT_EQ(directives.at("object-src"), Sources{"'none'"});
  // The extra parentheses are for the macro: the preprocessor does not treat braces as grouping
  // and would split the arguments at the comma.
  EXPECT_EQ(directives.at("style-src"), (Sources{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(directives.at("font-src"), (Sources{"'self'", "data:"}));
  EXPECT_EQ(directives.at("img-src"),
            (Sources{"'self'", "data:", "blob:", "https://*.example.fr", "https://media.example.fr"}));
  EXPECT_EQ(directives.at("media-src"),
            (Sources{"'self'", "blob:", "https://media.example.fr", "https://*.example.fr"}));
  EXPECT_EQ(directives.at("frame-src"), Sources{"https://challenge.example"});
  EXPECT_EQ(directives.at("connect-src"),
            (Sources{"'self'", "https://api.example.fr", "wss://api.example.fr", "https://*.auth.example.fr",
                     "wss://*.auth.example.fr", "https://ingest.analytics.example",
                     "https://assets.analytics.example", "https://*.errors.example",
                     "https://challenge.example", "https://updates.example.fr"}));
  // The ten directives checked above plus script-src, so a new directive has to be added here as
  // well.
  EXPECT_EQ(directives.size(), 11u);
}

TEST(SecurityPolicy, UnsetOriginsAreLeftOutRatherThanWrittenEmpty) {
  const std::string policy = content_security_policy(PolicyOrigins{}, {});
  const auto directives = parse(policy);
  EXPECT_EQ(directives.at("connect-src"), std::vector<std::string>{"'self'"});
  EXPECT_EQ(directives.at("frame-src"), std::vector<std::string>{"'none'"});
  // A wildcard prefix put before an unset domain would leave this text behind.
  EXPECT_EQ(policy.find("https://*."), std::string::npos);
  // Two spaces in a row would mean an empty source was joined in.
  EXPECT_EQ(policy.find("  "), std::string::npos);
}

}  // namespace
}  // namespace calmeria::policy
