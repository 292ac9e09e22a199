/*
 * Reads minisign public keys and checks signature files against data, with libsodium doing the
 * Base64, BLAKE2b and Ed25519 work. Key text becomes a PublicKey, either straight from the key
 * file's lines or through a setting that wraps the whole file in a second layer of Base64.
 * verify() then checks the signature over the data and, after that, the global signature over the
 * trusted comment. Each step returns at its first failure with a readable reason in place of the
 * value.
 */
#include "core/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace calmeria::core::minisign {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// sodium_init() returns 0 on the first start, 1 when already started and -1 on failure, hence the
// test for zero or more. The static runs it once, even with concurrent callers, and a failure is
// remembered.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Accepts the text only if all of it is Base64. The decoder stops at the first foreign character
// and still reports success when given an end pointer, so the end must be compared with the end of
// the text. The buffer rounds up: 56 characters get 45 bytes, of which a public key fills 42, and
// the resize drops the rest.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
  std::vector<uint8_t> out(text.size() * 3 / 4 + 3);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Splits into lines, dropping a trailing carriage return from each and empty lines at the end.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the caller's text, which must outlive them. Empty lines in the middle are
  // kept and count towards the line totals that the parsers check.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Parsed<PublicKey> parse_public_key_file(std::string_view text) {
  std::vector<std::string_view> lines = lines_of(text);
  // Dropping the comment line leaves the two accepted forms alike, with the key as the single
  // remaining line.
  if (lines.size() == 2 && starts_with(lines[0], kUntrustedPrefix)) lines.erase(lines.begin());
  if (lines.size() != 1) return std::string("the public key is not a minisign public-key file");
  std::optional<std::vector<uint8_t>> raw = decode_base64(lines[0]);
  // The exact size, 42 bytes, is settled before any indexing, so the fixed offsets below stay
  // within the buffer: algorithm at 0, key id at 2, key at 10.
  if (!raw || raw->size() != 2 + 8 + 32) return std::string("the public key is not valid minisign Base64");
  if ((*raw)[0] != 'E' || (*raw)[1] != 'd') return std::string("the public key uses an unknown algorithm");
  PublicKey key;
  std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
  std::copy_n(raw->begin() + 10, 32, key.key.begin());
  return key;
}

Parsed<PublicKey> parse_public_key_setting(std::string_view base64_of_file) {
  // Trailing white space, such as a final newline, is removed because the decoder ignores no
  // characters and would refuse it.
  while (!base64_of_file.empty() && std::isspace(static_cast<unsigned char>(base64_of_file.back()))) {
    base64_of_file.remove_suffix(1);
  }
  if (base64_of_file.empty()) return std::string("no update public key is configured");
  if (!sodium_ready()) return std::string("the cryptography library could not start");
  std::optional<std::vector<uint8_t>> file = decode_base64(base64_of_file);
  if (!file) return std::string("the update public key setting is not Base64");
  return parse_public_key_file(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

// A Verified result means that both signatures matched. The trusted comment is returned for the
// caller to judge, as its content is not examined here.
Parsed<Verified> verify(const PublicKey& key, std::string_view data, std::string_view signature_file) {
  if (!sodium_ready()) return std::string("the cryptography library could not start");
  std::vector<std::string_view> lines = lines_of(signature_file);
  if (lines.empty()) return std::string("the signature is missing");
  if (lines.size() != 4) return std::string("the signature is incomplete or malformed");
  if (!starts_with(lines[0], kUntrustedPrefix) || !starts_with(lines[2], kTrustedPrefix)) {
    return std::string("the signature is malformed");
  }

  std::optional<std::vector<uint8_t>> signature = decode_base64(lines[1]);
  // 2 + 8 + 64 = 74 bytes. The pointers below rely on this length and on the signature vector
  // staying unchanged while they are used.
  if (!signature || signature->size() != 2 + 8 + crypto_sign_BYTES) {
    return std::string("the signature is malformed");
  }
  const uint8_t* algorithm = signature->data();
  const uint8_t* key_id = algorithm + 2;
  const uint8_t* signature_bytes = key_id + 8;
  // Comparing key ids before any cryptography lets a signature from another key be told apart from
  // altered data.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), key_id)) {
    return std::string("the signature was made with another key");
  }

  bool prehashed;
  if (algorithm[0] == 'E' && algorithm[1] == 'd') {
    prehashed = false;
  } else if (algorithm[0] == 'E' && algorithm[1] == 'D') {
    prehashed = true;
  } else {
    return std::string("the signature uses an unknown algorithm");
  }

  // Declared outside the branch because message may point into it until the signature check below.
  // Its 64 bytes are the BLAKE2b-512 length.
  std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
  const uint8_t* message = reinterpret_cast<const uint8_t*>(data.data());
  size_t message_length = data.size();
  if (prehashed) {
    crypto_generichash(digest.data(), digest.size(), message, message_length, nullptr, 0);
    message = digest.data();
    message_length = digest.size();
  }
  if (crypto_sign_verify_detached(signature_bytes, message, message_length, key.key.data()) != 0) {
    return std::string("the signature does not match the file");
  }

  std::string_view trusted_comment = lines[2].substr(kTrustedPrefix.size());
  std::optional<std::vector<uint8_t>> global = decode_base64(lines[3]);
  if (!global || global->size() != crypto_sign_BYTES) return std::string("the signature is malformed");
  // The global signature covers the 64 raw signature bytes followed by the comment without its
  // prefix, so a 20-byte comment gives 84 signed bytes. The algorithm and key id are not part of
  // it.
  std::vector<uint8_t> signed_comment(signature_bytes, signature_bytes + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), trusted_comment.begin(), trusted_comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0) {
    return std::string("the trusted comment of the signature was altered");
  }
  return Verified{std::string(trusted_comment)};
}

}  // namespace calmeria::core::minisign
