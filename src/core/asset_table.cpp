#include "core/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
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

const Asset* find_asset(const AssetTable& table, std::string_view path) {
  auto it = std::lower_bound(table.entries.begin(), table.entries.end(), path,
                             [](const Asset& asset, std::string_view key) { return asset.path < key; });
  if (it == table.entries.end() || it->path != path) return nullptr;
  return &*it;
}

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
    if (!segment_is_acceptable(rest.substr(0, slash))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return decoded;
}

std::string_view content_type_for(std::string_view path) {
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
  std::string out(asset.size, '\0');
  std::size_t decoded_size = asset.size;
  const auto result = BrotliDecoderDecompress(asset.compressed.size(),
                                              reinterpret_cast<const uint8_t*>(asset.compressed.data()),
                                              &decoded_size, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size) return std::nullopt;
  return out;
}

Response serve(const AssetTable& table, std::string_view request_path) {
  Response response;
  const std::optional<std::string> key = normalize_request_path(request_path);
  const Asset* asset = key ? find_asset(table, *key) : nullptr;
  if (asset == nullptr) asset = find_asset(table, kIndexPath);
  if (asset == nullptr) {
    response.status = 404;
    response.content_type = "text/plain; charset=utf-8";
    response.body = "not found";
    return response;
  }
  response.path = std::string(asset->path);
  std::optional<std::string> body = decompress(*asset);
  if (!body) {
    response.status = 500;
    response.content_type = "text/plain; charset=utf-8";
    response.body = "corrupt embedded asset";
    return response;
  }
  response.body = std::move(*body);
  response.content_type = std::string(content_type_for(asset->path));
  response.is_html = response.content_type.starts_with("text/html");
  return response;
}

}  // namespace calmeria::assets
