// Serving one embedded file, against reading the same number of bytes from memory. Prints figures
// and the target; asserts nothing.
//   calmeria_bench_assets [path]   (default: the largest file under /audio/, else the largest file;
//                                   the largest script is timed as well)
//
// "Served and read" is what a request costs up to the web view holding the bytes: the serving rule
// (lookup, decoding for compressed text, no copy for files stored as they are), then one read of the
// body into a buffer, as the web view's stream does. "Memory" is that read alone.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/asset_table.h"
#include "core/embedded_assets.h"

using namespace calmeria::assets;

namespace {

constexpr double kTargetRatio = 1.5;
constexpr int kRounds = 15;

template <typename Work>
double median_ms(int rounds, Work work) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    samples.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void time_asset(const AssetTable& table, const Asset& asset, bool with_target) {
  std::vector<char> destination(asset.size + 1);
  volatile std::size_t sink = 0;
  const auto read_into_destination = [&](std::string_view bytes) {
    std::memcpy(destination.data(), bytes.data(), bytes.size());
    sink = sink + static_cast<std::size_t>(destination[bytes.size() / 2]);
  };
  const std::string original = *decompress(asset);

  const double handover_ms =
      median_ms(kRounds, [&] { sink = sink + serve(table, asset.path).body().size(); });
  const double served_ms = median_ms(kRounds, [&] {
    const Response response = serve(table, asset.path);
    read_into_destination(response.body());
  });
  const double memory_ms = median_ms(kRounds, [&] { read_into_destination(original); });
  const double ratio = served_ms / memory_ms;

  std::printf("%.*s: %zu bytes, stored %s (%zu bytes)\n", static_cast<int>(asset.path.size()),
              asset.path.data(), asset.size, asset.storage == Storage::as_is ? "as it is" : "with Brotli",
              asset.stored.size());
  std::printf("  serving rule alone (body handed over):  %9.3f ms (median of %d)\n", handover_ms, kRounds);
  std::printf("  served and read:                        %9.3f ms\n", served_ms);
  std::printf("  memory (one read of the same bytes):    %9.3f ms\n", memory_ms);
  if (with_target) {
    std::printf("  served and read / memory: %.2fx (target <= %.1fx)\n", ratio, kTargetRatio);
  } else {
    std::printf("  served and read / memory: %.2fx (no target: compressed text is decoded)\n", ratio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const AssetTable& table = embedded_assets();
  const Asset* chosen = argc > 1 ? find_asset(table, argv[1]) : nullptr;
  const Asset* largest_script = nullptr;
  for (const Asset& asset : table.entries) {
    if (asset.path.ends_with(".js") && (largest_script == nullptr || asset.size > largest_script->size)) {
      largest_script = &asset;
    }
    if (argc > 1) continue;
    const bool audio = asset.path.starts_with("/audio/");
    const bool chosen_audio = chosen != nullptr && chosen->path.starts_with("/audio/");
    if (chosen == nullptr || (audio && !chosen_audio) ||
        (audio == chosen_audio && asset.size > chosen->size)) {
      chosen = &asset;
    }
  }
  if (chosen == nullptr) {
    std::printf("asset serving: no such file in the table\n");
    return 1;
  }
  time_asset(table, *chosen, true);
  if (largest_script != nullptr && largest_script != chosen) time_asset(table, *largest_script, false);
  return 0;
}
