// Runs the composed-track quality gates on the catalogue's MP3 files and prints what they measure:
//   calmeria_gate_report DIR
// Each file is compared with the ones before it, as the host compares a new track with those it kept.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "composer/catalogue.h"
#include "composer/quality_gates.h"

int main(int argc, char** argv) {
  using namespace audiogen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR (the catalogue's MP3 files)\n", argv[0]);
    return 2;
  }
  std::printf(
      "| file | bpm | tempo | key | detected | r (margin) | duration | loudness | peak | silence "
      "start/inside/end |"
      " nearest earlier | CPU time |\n|---|---:|---:|---|---|---:|---:|---:|---:|---|---|---:|\n");
  std::vector<Fingerprint> earlier;
  int failed = 0;
  for (const TrackSpec& track : catalogue()) {
    std::ifstream in(std::string(argv[1]) + "/" + track.file, std::ios::binary);
    const std::vector<uint8_t> mp3{std::istreambuf_iterator<char>(in), {}};
    const std::clock_t start = std::clock();  // CPU time: the machine may be busy with other work
    const GateReport report = check_track(
        mp3, {static_cast<double>(track.bpm), track.has_beat, track.key, track.length_seconds}, earlier);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const GateMeasurements& m = report.measured;
    std::printf(
        "| %s | %d | %.1f | %s | %s | %.2f (%+.2f) | %.2f s | %.2f LUFS | %.2f dBFS | %.2f / %.2f / %.2f s |",
        track.file.c_str(), track.bpm, m.tempo_bpm, track.key.c_str(), m.key.c_str(), m.key_correlation,
        m.key_margin, m.duration_seconds, m.loudness_lufs, m.peak_dbfs, m.silence.leading_seconds,
        m.silence.longest_inner_seconds, m.silence.trailing_seconds);
    if (m.nearest_index >= 0) {
      std::printf(" %.3f (%s) |", m.nearest_distance,
                  catalogue()[static_cast<size_t>(m.nearest_index)].file.c_str());
    } else {
      std::printf(" — |");
    }
    std::printf(" %.2f s |\n", seconds);
    for (const GateFailure& f : report.failures)
      std::printf("  %s: %s\n", std::string(gate_name(f.gate)).c_str(), f.reason.c_str());
    failed += report.passed ? 0 : 1;
    earlier.push_back(report.fingerprint);
  }
  std::printf("%d of %zu files failed a gate\n", failed, catalogue().size());
  return 0;
}
