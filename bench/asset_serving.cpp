// Serving one embedded file: the host's serving rule (lookup, Brotli decompression, copy) against
// reading the same number of bytes from memory. Prints figures; asserts nothing.
//   calmeria_bench_assets [path]   (default: the largest file under /audio/, else the largest file)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/asset_table.h"
#include "core/embedded_assets.h"

using namespace calmeria::assets;

template <typename Work>
double best_of_ms(int rounds, Work work) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

int main(int argc, char** argv) {
  const AssetTable& table = embedded_assets();
  const Asset* chosen = nullptr;
  if (argc > 1) chosen = find_asset(table, argv[1]);
  for (const Asset& asset : table.entries) {
    if (argc > 1) break;
    const bool audio = asset.path.starts_with("/audio/");
    const bool chosen_audio = chosen != nullptr && chosen->path.starts_with("/audio/");
    if (chosen == nullptr || (audio && !chosen_audio) || (audio == chosen_audio && asset.size > chosen->size)) {
      chosen = &asset;
    }
  }
  if (chosen == nullptr) {
    std::printf("asset serving: no such file in the table\n");
    return 1;
  }
  const std::string original = *decompress(*chosen);
  std::vector<char> copy(original.size());
  volatile std::size_t sink = 0;

  const double serve_ms = best_of_ms(10, [&] { sink = sink + serve(table, chosen->path).body.size(); });
  const double memory_ms = best_of_ms(10, [&] {
    std::memcpy(copy.data(), original.data(), original.size());
    sink = sink + static_cast<std::size_t>(copy[copy.size() / 2]);
  });
  std::printf("asset serving: %.*s, %zu bytes (%zu compressed)\n", static_cast<int>(chosen->path.size()),
              chosen->path.data(), chosen->size, chosen->compressed.size());
  std::printf("  served from the table (decompress + copy): %8.3f ms (best of 10)\n", serve_ms);
  std::printf("  read from memory (memcpy of the bytes):    %8.3f ms (best of 10)\n", memory_ms);
  return 0;
}
