/*
 * Turns a request path or a file on disk into a complete Response: status, type, range header and
 * body. serve makes a table key from the path, looks it up by binary search, falls back to the
 * index page, and views or decompresses the stored bytes. serve_file opens and maps a file
 * instead. Both read the Range header through parse_range, but serve narrows a body it already has
 * while serve_file maps only the pages it needs. Response hides which of three sources holds its
 * bytes: table memory, its own string, or memory held by a keeper.
 */
#include "core/asset_table.h"

#include <brotli/decode.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace calmeria::assets {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Table keys never hold encoded separators, dots or control bytes: an escape that decodes to
// one of them is an attempt to reach something else, so the whole path is refused.
bool is_refused_after_decoding(unsigned char c) { return c == '/' || c == '\\' || c == '.' || is_control(c); }

bool segment_is_acceptable(std::string_view segment) {
  return !segment.empty() && segment != "." && segment != "..";
}

}  // namespace

// The binary search needs entries sorted in string_view order. It stops at the first path not
// below the key, which may be a different one, hence the equality test. The result points into the
// table's entries and is valid as long as they are.
const Asset* find_asset(const AssetTable& table, std::string_view path) {
  auto it = std::lower_bound(table.entries.begin(), table.entries.end(), path,
                             [](const Asset& asset, std::string_view key) { return asset.path < key; });
  if (it == table.entries.end() || it->path != path) return nullptr;
  return &*it;
}

// Escapes are decoded in one pass, and the segments are checked on the decoded text, which is the
// very key looked up: /a%20b becomes "/a b", while /%2541 becomes /%41 and is not decoded again. A
// plain dot passes the loop, as names such as app.js need it; the segment test judges it
// afterwards.
std::optional<std::string> normalize_request_path(std::string_view request_path) {
  std::string_view raw = request_path.substr(0, request_path.find_first_of("?#"));
  if (raw.empty() || raw.front() != '/' || raw.size() > kMaxRequestPathLength) return std::nullopt;
  if (raw == "/") return std::string(kIndexPath);

  std::string decoded;
  decoded.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (is_control(c) || c == '\\') return std::nullopt;
    if (c != '%') {
      decoded.push_back(static_cast<char>(c));
      continue;
    }
    // Both hex digits must exist: in /a%4 the percent sign is at index 2 and the size is 4, so
    // index 2 + 2 is past the end.
    if (i + 2 >= raw.size()) return std::nullopt;
    const int high = hex_value(raw[i + 1]);
    const int low = hex_value(raw[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(high * 16 + low);
    if (is_refused_after_decoding(byte)) return std::nullopt;
    decoded.push_back(static_cast<char>(byte));
    i += 2;
  }

  // Every segment between the separators must be a real name.
  std::string_view rest = std::string_view(decoded).substr(1);
  while (true) {
    const std::size_t slash = rest.find('/');
    // A trailing slash leaves an empty last segment, so /a/ is refused, as is //a.
    if (!segment_is_acceptable(rest.substr(0, slash))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return decoded;
}

std::string_view content_type_for(std::string_view path) {
  // Keys are lower case because the extension is lowered before the search. Keep the array size
  // equal to the number of rows: a spare element would have an empty key and match a name that
  // ends in a dot.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"txt", "text/plain; charset=utf-8"},
      {"xml", "application/xml"},
      {"map", "application/json"},
      {"mp3", "audio/mpeg"},
      {"ogg", "audio/ogg"},
      {"wav", "audio/wav"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},
      {"gif", "image/gif"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"wasm", "application/wasm"},
  }};
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  // No extension, or a dot file such as `.gitkeep`: plain text, as a web host serves `_headers`.
  if (dot == std::string_view::npos || dot == 0) return "text/plain; charset=utf-8";
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

std::optional<std::string> decompress(const Asset& asset) {
  if (asset.storage == Storage::as_is) {
    if (asset.stored.size() != asset.size) return std::nullopt;
    return std::string(asset.stored);
  }
  std::string out(asset.size, '\0');
  // Goes in as the buffer's capacity and comes back as the bytes written. Longer output makes the
  // decoder fail, and shorter output is caught by the comparison with asset.size.
  std::size_t decoded_size = asset.size;
  const auto result =
      BrotliDecoderDecompress(asset.stored.size(), reinterpret_cast<const uint8_t*>(asset.stored.data()),
                              &decoded_size, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size) return std::nullopt;
  return out;
}

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// A decimal position: nothing when it is empty or holds anything but digits; the largest value
// when it does not fit (a position that large is past the end of any file).
std::optional<std::size_t> parse_position(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::size_t value = 0;
  bool overflowed = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::size_t>(c - '0');
    // Tests whether value * 10 + digit would pass the limit without computing it, as unsigned
    // arithmetic would wrap. The loop runs on after an overflow so that a later non-digit still
    // makes the text invalid.
    if (value > (SIZE_MAX - digit) / 10) overflowed = true;
    if (!overflowed) value = value * 10 + digit;
  }
  return overflowed ? SIZE_MAX : value;
}

}  // namespace

// Last positions are inclusive. For 1000 bytes, bytes=0-99 gives first 0 and length 100,
// bytes=900- gives 900 and 100, and bytes=-300 gives 700 and 300. An empty header has no equals
// sign and so means the whole file.
RangeRequest parse_range(std::string_view header, std::size_t size) {
  constexpr RangeRequest kWhole{};
  constexpr RangeRequest kUnsatisfiable{RangeRequest::Kind::unsatisfiable};
  header = trim(header);
  const std::size_t equals = header.find('=');
  if (equals == std::string_view::npos || !equals_ignoring_case(trim(header.substr(0, equals)), "bytes")) {
    return kWhole;
  }
  const std::string_view spec = trim(header.substr(equals + 1));
  if (spec.find(',') != std::string_view::npos) return kWhole;  // several ranges: the whole file
  const std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return kWhole;
  const std::optional<std::size_t> first = parse_position(spec.substr(0, dash));
  const std::string_view last_text = spec.substr(dash + 1);

  if (!first) {
    // `-N`: the last N bytes.
    if (!spec.starts_with('-')) return kWhole;
    const std::optional<std::size_t> suffix = parse_position(last_text);
    if (!suffix) return kWhole;
    if (*suffix == 0 || size == 0) return kUnsatisfiable;
    const std::size_t length = std::min(*suffix, size);
    return {RangeRequest::Kind::part, size - length, length};
  }
  std::size_t last = SIZE_MAX;
  if (!last_text.empty()) {
    const std::optional<std::size_t> parsed = parse_position(last_text);
    if (!parsed || *parsed < *first) return kWhole;  // invalid: the header is ignored
    last = *parsed;
  }
  // Also catches an empty file, so size - 1 below cannot wrap.
  if (*first >= size) return kUnsatisfiable;
  last = std::min(last, size - 1);
  return {RangeRequest::Kind::part, *first, last - *first + 1};
}

// The view of owned_ is made on each call, not stored: moving a short string can move its
// characters, and a stored view would then point into the old object. Kept bytes sit in embedded_
// although owns_body_ is true, so keeper_ decides between the two.
std::string_view Response::body() const {
  const std::string_view all = owns_body_ && !keeper_ ? std::string_view(owned_) : embedded_;
  return all.substr(first_, length_);
}

// Like the other two setters, this drops the previous source and resets the window to the full
// body, so any narrowing must come after it. The caller answers for the lifetime of `bytes`.
void Response::set_embedded_body(std::string_view bytes) {
  embedded_ = bytes;
  owned_.clear();
  keeper_.reset();
  owns_body_ = false;
  first_ = 0;
  length_ = bytes.size();
}

void Response::set_owned_body(std::string bytes) {
  owned_ = std::move(bytes);
  embedded_ = {};
  keeper_.reset();
  owns_body_ = true;
  first_ = 0;
  length_ = owned_.size();
}

void Response::set_kept_body(std::shared_ptr<const void> keeper, std::string_view bytes) {
  keeper_ = std::move(keeper);
  embedded_ = bytes;
  owned_.clear();
  owns_body_ = true;
  first_ = 0;
  length_ = bytes.size();
}

// Offsets count from the current window, so calls add up: on a 100-byte body, (10, 50) and then
// (5, 20) leave first_ 15 and length_ 20. Clamping `first` beforehand keeps the subtraction from
// wrapping and the substr in body() from throwing.
void Response::narrow_body(std::size_t first, std::size_t length) {
  first = std::min(first, length_);
  first_ += first;
  length_ = std::min(length, length_ - first);
}

Response serve(const AssetTable& table, std::string_view request_path, std::string_view range_header) {
  Response response;
  const std::optional<std::string> key = normalize_request_path(request_path);
  const Asset* asset = key ? find_asset(table, *key) : nullptr;
  // A missing script also gets the index page, with the HTML type, and not a 404.
  if (asset == nullptr) asset = find_asset(table, kIndexPath);
  if (asset == nullptr) {
    response.status = 404;
    response.content_type = "text/plain; charset=utf-8";
    response.set_owned_body("not found");
    return response;
  }
  response.path = std::string(asset->path);
  if (asset->storage == Storage::as_is && asset->stored.size() == asset->size) {
    response.set_embedded_body(asset->stored);
  } else {
    // An as_is entry comes here only when its sizes disagree, and so ends as a 500 like a failed
    // decompression.
    std::optional<std::string> body = asset->storage == Storage::brotli ? decompress(*asset) : std::nullopt;
    if (!body) {
      response.status = 500;
      response.content_type = "text/plain; charset=utf-8";
      response.set_owned_body("corrupt embedded asset");
      return response;
    }
    response.set_owned_body(std::move(*body));
  }
  response.content_type = std::string(content_type_for(asset->path));
  response.is_html = response.content_type.starts_with("text/html");

  const RangeRequest range = parse_range(range_header, asset->size);
  const std::string total = std::to_string(asset->size);
  if (range.kind == RangeRequest::Kind::unsatisfiable) {
    response.status = 416;
    response.content_range = "bytes */" + total;
    response.narrow_body(0, 0);
  } else if (range.kind == RangeRequest::Kind::part) {
    response.status = 206;
    response.content_range = "bytes " + std::to_string(range.first) + "-" +
                             std::to_string(range.first + range.length - 1) + "/" + total;
    response.narrow_body(range.first, range.length);
  }
  return response;
}

namespace {

// A read-only mapping of `length` bytes from `first` in the open file; the mapping starts on a page boundary.
std::shared_ptr<const void> map_range(int fd, std::size_t first, std::size_t length,
                                      std::string_view& bytes) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // mmap takes only page-aligned offsets. With 4096-byte pages, first 10000 gives start 8192, and
  // the 1808 bytes before the wanted data are mapped but left out of the view.
  const std::size_t start = first - first % page;
  const std::size_t mapped = first - start + length;
  void* address =
      ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(start));
  if (address == MAP_FAILED) return nullptr;
  bytes = std::string_view(static_cast<const char*>(address) + (first - start), length);
  return std::shared_ptr<const void>(
      address, [mapped](const void* region) { ::munmap(const_cast<void*>(region), mapped); });
}

Response not_found() {
  Response response;
  response.status = 404;
  response.content_type = "text/plain; charset=utf-8";
  response.set_owned_body("not found");
  return response;
}

}  // namespace

Response serve_file(const std::filesystem::path& file, std::string_view content_type,
                    std::string_view range_header) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return not_found();
  struct stat info {};
  // Checked on the open descriptor, so type and size belong to the file that will be mapped even
  // if the path is replaced meanwhile. A directory can be opened for reading, hence the S_ISREG
  // test.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return not_found();
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  Response response;
  response.path = file.string();
  response.content_type = std::string(content_type);
  const RangeRequest range = parse_range(range_header, size);
  const std::string total = std::to_string(size);
  std::size_t first = 0;
  std::size_t length = size;
  if (range.kind == RangeRequest::Kind::unsatisfiable) {
    response.status = 416;
    response.content_range = "bytes */" + total;
    length = 0;
  } else if (range.kind == RangeRequest::Kind::part) {
    response.status = 206;
    response.content_range = "bytes " + std::to_string(range.first) + "-" +
                             std::to_string(range.first + range.length - 1) + "/" + total;
    first = range.first;
    length = range.length;
  }
  // An empty file or an unsatisfiable range ends here, because mmap rejects a length of zero.
  if (length == 0) {
    response.set_owned_body({});
  } else {
    std::string_view bytes;
    std::shared_ptr<const void> mapping = map_range(fd, first, length, bytes);
    if (!mapping) {
      ::close(fd);
      // Clears the path and any 206 status and Content-Range already filled in.
      response = Response();
      response.status = 500;
      response.content_type = "text/plain; charset=utf-8";
      response.set_owned_body("unreadable file");
      return response;
    }
    response.set_kept_body(std::move(mapping), bytes);
  }
  ::close(fd);  // the mapping outlives the descriptor
  return response;
}

}  // namespace calmeria::assets
