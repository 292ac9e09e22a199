// Build-time generator of the embedded asset table.
//
//   calmeria_embed --dist web/dist --out build/generated/assets --name embedded_assets
//
// Walks the build output directory and writes three files into --out:
//   NAME.bin  every file's stored bytes, one after the other: Brotli-compressed, or as they are
//             for formats that are compressed already (and for any file Brotli does not shrink);
//   NAME.S    an assembler file that pulls NAME.bin into the executable with `.incbin`;
//   NAME.cpp  the index (path, offset, sizes) and the SHA-256 of every `.js` file, defining
//             `const calmeria::assets::AssetTable& calmeria::assets::NAME()`.
// A file is only rewritten when its content changes, so an unchanged dist rebuilds nothing.
// Compressed bytes are cached by content digest in --out/NAME.cache, so a changed dist only
// recompresses the files that changed.

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path dist;
  fs::path out;
  std::string name;
};

struct Entry {
  std::string key;  // "/assets/index-abc.js"
  std::string stored;
  bool as_is = false;  // stored uncompressed
  std::size_t size = 0;
  std::string script_hash;  // Base64 SHA-256, `.js` files only
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "calmeria_embed: " << message << '\n';
  std::exit(1);
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--dist") {
      options.dist = argv[i + 1];
    } else if (flag == "--out") {
      options.out = argv[i + 1];
    } else if (flag == "--name") {
      options.name = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  const bool name_is_identifier =
      !options.name.empty() && std::all_of(options.name.begin(), options.name.end(),
                                           [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (options.dist.empty() || options.out.empty() || !name_is_identifier) return std::nullopt;
  return options;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view content) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) fail("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

void write_if_changed(const fs::path& path, std::string_view content) {
  std::error_code error;
  if (fs::exists(path, error) && fs::file_size(path, error) == content.size() && read_file(path) == content)
    return;
  write_file(path, content);
}

std::string sha256(std::string_view bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return digest;
}

std::string to_hex(std::string_view bytes) {
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  hex.pop_back();
  return hex;
}

std::string to_base64(std::string_view bytes) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  text.resize(text.find('\0'));
  return text;
}

std::string extension_of(const std::string& key) {
  const std::string name = key.substr(key.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Formats that are compressed already: Brotli gains next to nothing on them and would make every
// request decompress the whole file, so they are stored as they are.
bool is_compressed_already(const std::string& key) {
  static const std::vector<std::string> kCompressedAlready = {
      "mp3",  "ogg",  "oga",  "opus", "m4a",  "aac",   "flac", "mp4", "webm", "png", "jpg",
      "jpeg", "webp", "avif", "gif",  "woff", "woff2", "zip",  "gz",  "br",   "zst"};
  const std::string extension = extension_of(key);
  return std::find(kCompressedAlready.begin(), kCompressedAlready.end(), extension) !=
         kCompressedAlready.end();
}

std::string brotli_compress(std::string_view bytes, int quality) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  if (out.empty()) out.resize(16);  // the bound is 0 for inputs too large to size; empty input needs 1 byte
  std::size_t out_size = out.size();
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    fail("Brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

std::string compress_cached(const fs::path& cache_dir, std::string_view bytes, int quality) {
  const fs::path cached = cache_dir / (to_hex(sha256(bytes)) + "-q" + std::to_string(quality) + ".br");
  std::error_code error;
  if (fs::exists(cached, error)) return read_file(cached);
  std::string compressed = brotli_compress(bytes, quality);
  write_file(cached, compressed);
  return compressed;
}

// A C++ string literal for any bytes.
std::string cpp_literal(std::string_view text) {
  std::string literal = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      literal += escaped;
    } else {
      literal += static_cast<char>(c);
    }
  }
  return literal + "\"";
}

std::vector<Entry> collect_entries(const Options& options, const fs::path& cache_dir) {
  std::vector<Entry> entries;
  for (const auto& item : fs::recursive_directory_iterator(options.dist)) {
    if (!item.is_regular_file()) continue;
    Entry entry;
    entry.key = "/" + fs::relative(item.path(), options.dist).generic_string();
    const std::string bytes = read_file(item.path());
    entry.size = bytes.size();
    if (!is_compressed_already(entry.key))
      entry.stored = compress_cached(cache_dir, bytes, BROTLI_MAX_QUALITY);
    entry.as_is = is_compressed_already(entry.key) || entry.stored.size() >= bytes.size();
    if (entry.as_is) entry.stored = bytes;
    if (extension_of(entry.key) == "js") entry.script_hash = to_base64(sha256(bytes));
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::string assembler_source(const Options& options, const fs::path& blob_path, const std::string& blob) {
  std::string quoted_path;
  for (char c : fs::absolute(blob_path).string()) {
    if (c == '"' || c == '\\') quoted_path += '\\';
    quoted_path += c;
  }
  const std::string symbol = "calmeria_" + options.name + "_blob";
  std::ostringstream s;
  s << "/* Generated by tools/embed; do not edit. Blob SHA-256: " << to_hex(sha256(blob)) << " */\n"
    << "  .section .rodata\n"
    << "  .balign 16\n"
    << "  .global " << symbol << "\n"
    << "  .type " << symbol << ", @object\n"
    << symbol << ":\n"
    << "  .incbin \"" << quoted_path << "\"\n"
    << "  .byte 0\n"
    << "  .size " << symbol << ", .-" << symbol << "\n"
    << "  .section .note.GNU-stack,\"\",@progbits\n";
  return s.str();
}

std::string index_source(const Options& options, const std::vector<Entry>& entries) {
  const std::string symbol = "calmeria_" + options.name + "_blob";
  std::ostringstream s;
  s << "// Generated by tools/embed from the player application's build output; do not edit.\n"
    << "#include \"core/asset_table.h\"\n\n"
    << "extern \"C\" const char " << symbol << "[];\n\n"
    << "namespace calmeria::assets {\nnamespace {\n\n";

  std::size_t offset = 0;
  std::vector<std::string> hashes;
  if (!entries.empty()) {
    s << "const Asset kEntries[] = {\n";
    for (const Entry& entry : entries) {
      s << "    {" << cpp_literal(entry.key) << ", std::string_view(" << symbol << " + " << offset << ", "
        << entry.stored.size() << "), " << entry.size << ", Storage::" << (entry.as_is ? "as_is" : "brotli")
        << "},\n";
      offset += entry.stored.size();
      if (!entry.script_hash.empty()) hashes.push_back(entry.script_hash);
    }
    s << "};\n\n";
  }
  if (!hashes.empty()) {
    s << "constexpr std::string_view kScriptHashes[] = {\n";
    for (const std::string& hash : hashes) s << "    " << cpp_literal(hash) << ",\n";
    s << "};\n\n";
  }
  s << "const AssetTable kTable{" << (entries.empty() ? "{}" : "kEntries") << ", "
    << (hashes.empty() ? "{}" : "kScriptHashes") << "};\n\n"
    << "}  // namespace\n\n"
    << "const AssetTable& " << options.name << "() { return kTable; }\n\n"
    << "}  // namespace calmeria::assets\n";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) fail("usage: calmeria_embed --dist DIR --out DIR --name IDENTIFIER");
  if (sodium_init() < 0) fail("libsodium failed to initialise");
  if (!fs::is_directory(options->dist)) fail("no build output directory at " + options->dist.string());

  const fs::path cache_dir = options->out / (options->name + ".cache");
  fs::create_directories(cache_dir);
  const std::vector<Entry> entries = collect_entries(*options, cache_dir);

  std::string blob;
  for (const Entry& entry : entries) blob += entry.stored;
  const fs::path blob_path = options->out / (options->name + ".bin");
  write_if_changed(blob_path, blob);
  write_if_changed(options->out / (options->name + ".S"), assembler_source(*options, blob_path, blob));
  write_if_changed(options->out / (options->name + ".cpp"), index_source(*options, entries));
  return 0;
}
