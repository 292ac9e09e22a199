#pragma once

// The player application's files, compiled into the executable and served to the web view.
// The table itself is generated at build time by tools/embed; this header is what the host
// needs to read it: lookup, request-path normalisation, content types and the serving rule.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calmeria::assets {

// One embedded file: its path from the build output directory with a leading '/', and its
// bytes compressed with Brotli.
struct Asset {
  std::string_view path;
  std::string_view compressed;
  std::size_t size = 0;  // bytes once decompressed
};

// Entries sorted by path (the generator guarantees it). `script_hashes` holds the Base64
// SHA-256 digest of every `.js` entry, for the security policy's `script-src`.
struct AssetTable {
  std::span<const Asset> entries;
  std::span<const std::string_view> script_hashes;
};

inline constexpr std::string_view kIndexPath = "/index.html";
// Longer request paths are refused outright (they are never table keys).
inline constexpr std::size_t kMaxRequestPathLength = 1024;

const Asset* find_asset(const AssetTable& table, std::string_view path);

// Turns the path of a request (no scheme or host; a query or fragment is dropped) into a table
// key, or nothing when the path is unsafe or malformed: a `.` or `..` segment, an empty segment,
// a backslash or control byte, a percent-encoded separator, dot or control byte, a bad escape,
// or more than kMaxRequestPathLength bytes. `/` means `/index.html`.
std::optional<std::string> normalize_request_path(std::string_view request_path);

// The content type for a path, from its extension; files without one are plain text.
std::string_view content_type_for(std::string_view path);

// Decompresses an entry; nothing when the stored bytes are corrupt or do not match its size.
std::optional<std::string> decompress(const Asset& asset);

struct Response {
  int status = 200;          // 200, or 404 when the table has no page, 500 on a corrupt entry
  std::string path;          // the table key actually served
  std::string content_type;  // from the extension of `path`
  std::string body;
  bool is_html = false;  // HTML answers carry the content security policy
};

// The serving rule: a path that is missing from the table, or unsafe, yields `/index.html`
// so that the application's routes survive a reload.
Response serve(const AssetTable& table, std::string_view request_path);

}  // namespace calmeria::assets
