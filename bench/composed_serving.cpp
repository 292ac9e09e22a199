// Serving a composed track from the data directory (`/composed/<id>.mp3`), against reading the same bytes
// from memory, which is what serving an embedded MP3 costs (a view of the executable's memory, read once by
// the web view: calmeria_bench_assets prints 1.0x for it). Prints figures; asserts nothing.
//   calmeria_bench_composed [file.mp3]   (default: a 4 MB file of random bytes in a temporary directory)
//
// Each request is answered the way the scheme answers it (open, map the asked bytes, close), then its body is
// read once into a buffer, as the web view's stream does.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/asset_table.h"
#include "platform/file_io.h"

using namespace calmeria;

namespace {

constexpr int kRounds = 31;

template <typename Work>
double median_ms(Work work) {
  std::vector<double> samples;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    samples.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path file;
  std::filesystem::path scratch;
  if (argc > 1) {
    file = argv[1];
  } else {
    scratch =
        std::filesystem::temp_directory_path() / ("calmeria-bench-composed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    file = scratch / "1000000000017.mp3";
    std::string bytes(4 << 20, '\0');
    std::mt19937 random(1);
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::optional<std::string> original = platform::read_file(file);
  if (!original || original->empty()) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  std::vector<char> destination(original->size());
  volatile std::size_t sink = 0;
  const auto read_into_destination = [&](std::string_view bytes) {
    std::memcpy(destination.data(), bytes.data(), bytes.size());
    sink = sink + static_cast<std::size_t>(destination[bytes.size() / 2]);
  };

  const std::size_t size = original->size();
  struct Request {
    const char* name;
    std::string range;
    std::size_t first;
    std::size_t length;
  };
  const Request requests[] = {
      {"whole file (the page's fetch)", "", 0, size},
      {"first 64 KiB", "bytes=0-65535", 0, 65536},
      {"1 MiB from the middle",
       "bytes=" + std::to_string(size / 2) + "-" + std::to_string(size / 2 + (1 << 20) - 1), size / 2,
       1 << 20},
      {"last 128 KiB (suffix)", "bytes=-131072", size - 131072, 131072},
  };
  std::printf("%s: %zu bytes, %d rounds, medians\n", file.c_str(), size, kRounds);
  for (const Request& request : requests) {
    const std::size_t length = std::min(request.length, size - std::min(request.first, size));
    const double served_ms = median_ms([&] {
      const assets::Response response = assets::serve_file(file, "audio/mpeg", request.range);
      read_into_destination(response.body());
    });
    const double memory_ms =
        median_ms([&] { read_into_destination(std::string_view(*original).substr(request.first, length)); });
    std::printf("  %-30s served and read %8.3f ms, memory %8.3f ms: %5.2fx\n", request.name, served_ms,
                memory_ms, served_ms / memory_ms);
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return sink == 12345 ? 1 : 0;
}
