#pragma once

// The player application's files, compiled into the executable and served to the web view.
// The table itself is generated at build time by tools/embed; this header is what the host
// needs to read it: lookup, request-path normalisation, content types and the serving rule.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calmeria::assets {

// How a file's bytes are kept in the table: text compressed with Brotli; formats that are
// compressed already (audio, images, fonts) as they are, so that serving them is a view of the
// executable's own memory.
enum class Storage { brotli, as_is };

// One embedded file: its path from the build output directory with a leading '/', and its bytes
// as stored.
struct Asset {
  std::string_view path;
  std::string_view stored;
  std::size_t size = 0;  // bytes once decoded
  Storage storage = Storage::brotli;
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

// An entry's bytes, decoded (a copy); nothing when the stored bytes are corrupt or do not match
// its size.
std::optional<std::string> decompress(const Asset& asset);

// What a `Range` request header asks of a file of `size` bytes. Only single ranges in bytes are
// answered: a header with another unit, several ranges or invalid syntax is ignored (the whole
// file), as HTTP requires; a valid range that starts past the end is unsatisfiable.
struct RangeRequest {
  enum class Kind { whole, part, unsatisfiable };
  Kind kind = Kind::whole;
  std::size_t first = 0;   // for `part`: the first byte
  std::size_t length = 0;  // for `part`: how many bytes (at least one)
};
RangeRequest parse_range(std::string_view header, std::size_t size);

struct Response {
  int status = 200;           // 200; 206 for a range; 416 for an unsatisfiable range; 404 when the table has
                              // no page; 500 on a corrupt entry
  std::string path;           // the table key actually served
  std::string content_type;   // from the extension of `path`
  std::string content_range;  // for 206 and 416: the `Content-Range` header value
  bool is_html = false;       // HTML answers carry the content security policy

  // The bytes to send: a view of the executable's memory for a file stored as it is (valid for the
  // whole process), otherwise of bytes this response owns (valid while it lives, moves included).
  std::string_view body() const;
  // True when `body()` points into the embedded table itself.
  bool body_is_embedded() const { return !owns_body_; }

  void set_embedded_body(std::string_view bytes);
  void set_owned_body(std::string bytes);
  // Bytes this response keeps alive through `keeper` (a mapping of a file, for example).
  void set_kept_body(std::shared_ptr<const void> keeper, std::string_view bytes);
  // Narrows the body to `length` bytes from `first` (within the current body).
  void narrow_body(std::size_t first, std::size_t length);

 private:
  std::string_view embedded_;  // or the kept bytes
  std::string owned_;
  std::shared_ptr<const void> keeper_;
  bool owns_body_ = true;
  std::size_t first_ = 0;
  std::size_t length_ = 0;
};

// The serving rule: a path that is missing from the table, or unsafe, yields `/index.html`
// so that the application's routes survive a reload. `range_header` is the request's `Range`
// header, if any.
Response serve(const AssetTable& table, std::string_view request_path, std::string_view range_header = {});

// A file from disk, served by the same rule for ranges: only the bytes a range asks for are mapped (a file
// the host never changes in place: it is replaced by a rename or removed, which leaves a mapping intact). 404
// when the file cannot be opened.
Response serve_file(const std::filesystem::path& file, std::string_view content_type,
                    std::string_view range_header = {});

}  // namespace calmeria::assets
