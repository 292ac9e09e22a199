#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Verification of minisign signatures (Ed25519, optionally over a BLAKE2b-512 prehash).
//
// Public-key file: "untrusted comment: ..." then Base64 of  "Ed" | key id (8) | Ed25519 key (32).
// Signature file:  "untrusted comment: ..." then Base64 of  algorithm (2) | key id (8) | signature (64),
//                  "trusted comment: <text>" then Base64 of the global signature (64), which signs
//                  signature (64) | <text>, so the trusted comment cannot be altered.
// Algorithm "Ed" signs the file itself, "ED" signs BLAKE2b-512 of the file.
namespace calmeria::core::minisign {

using KeyId = std::array<uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<uint8_t, 32> key{};
};

// Either the parsed value or the reason it was refused.
template <typename T>
using Parsed = std::variant<T, std::string>;

// The text of a public-key file (two lines; the key line may also be given alone).
Parsed<PublicKey> parse_public_key_file(std::string_view text);

// The build setting form: Base64 of the whole two-line public-key file.
Parsed<PublicKey> parse_public_key_setting(std::string_view base64_of_file);

struct Verified {
  std::string trusted_comment;
};

// Checks `signature_file` (the text of a .minisig file) over `data` with `key`.
Parsed<Verified> verify(const PublicKey& key, std::string_view data, std::string_view signature_file);

}  // namespace calmeria::core::minisign
