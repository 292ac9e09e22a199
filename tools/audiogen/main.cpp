// calmeria_audiogen: renders the catalogue's audio files, or composed tracks.
//
//   calmeria_audiogen --out DIR [--only jazz_cafe.mp3,urban.mp3] [--jobs N] [--wav] [--levels]
//   calmeria_audiogen --out DIR --compose bossa_nova:7,deep_house:1-4 [--jobs N] [--wav]
//
// Prints one line per track (loudness, peak, time spent) and the totals; a composed track is written as
// "<id>.mp3" with a line of its metadata. The output depends only on
// this program: no clock, no address and no thread timing reaches the samples.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "composer/catalogue.h"
#include "composer/composing.h"
#include "composer/composition.h"
#include "composer/composition_id.h"
#include "composer/dsp.h"
#include "composer/encoder.h"
#include "composer/render.h"
#include "composer/styles.h"

namespace fs = std::filesystem;
using namespace audiogen;

namespace {

// Filled by parse. A non-empty compose list selects composing mode, an empty only list stands for
// the whole catalogue, and zero jobs lets job_count choose.
struct Options {
  fs::path out;
  // Compared exactly with the catalogue's file names, so the extension is part of the name.
  std::vector<std::string> only;
  std::vector<std::pair<Style, uint64_t>> compose;
  unsigned jobs = 0;
  bool wav = false;
  bool levels = false;
};

void usage() {
  std::cerr << "usage: calmeria_audiogen --out DIR [--only NAME[,NAME...]] [--jobs N] [--wav] [--levels]\n"
               "       calmeria_audiogen --out DIR --compose STYLE:SEED[-LAST][,...] [--jobs N] [--wav]\n"
               "styles:";
  // Read from the style profiles instead of being spelled out, so a new style shows up in the help
  // by itself.
  for (int i = 0; i < kStyleCount; ++i) std::cerr << ' ' << style_profile(*style_at(i)).name;
  std::cerr << '\n';
}

// "bossa_nova:7" or "deep_house:1-4"; false when the style or the seeds are not understood.
bool parse_compositions(const std::string& list, std::vector<std::pair<Style, uint64_t>>& out) {
  // The list "bossa_nova:7,deep_house:1-4" appends five pairs: one for seed 7 and four for seeds 1
  // to 4. Pairs are appended as they are read, so after a false result the output may hold the
  // items before the bad one.
  std::stringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos) return false;
    const auto style = style_named(item.substr(0, colon));
    if (!style) return false;
    const std::string seeds = item.substr(colon + 1);
    const size_t dash = seeds.find('-');
    // stoull throws both when there are no digits and when the number does not fit; either way the
    // list is rejected.
    try {
      // Without a dash the position is npos and substr returns the whole text, so a single seed
      // takes the same path as a range.
      const uint64_t first = std::stoull(seeds.substr(0, dash));
      const uint64_t last = dash == std::string::npos ? first : std::stoull(seeds.substr(dash + 1));
      // last < first is tested before the subtraction, which is unsigned and would wrap to a huge
      // number. The limit holds per item, so one range can give at most 10001 seeds.
      if (!valid_seed(first) || !valid_seed(last) || last < first || last - first > 10000) return false;
      for (uint64_t seed = first; seed <= last; ++seed) out.emplace_back(*style, seed);
    } catch (const std::exception&) {
      return false;
    }
  }
  // An empty list, such as --compose given as the last argument without a value, is an error too.
  return !out.empty();
}

// A false result makes main print the usage and exit with 2.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on through the captured reference, so the loop does not read the value as an option
    // of its own. At the end of the arguments it returns an empty string.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--out") {
      options.out = value();
    } else if (arg == "--only") {
      std::stringstream list(value());
      // Names are added to those already there, so a repeated --only extends the selection.
      for (std::string name; std::getline(list, name, ',');) options.only.push_back(name);
    } else if (arg == "--compose") {
      if (!parse_compositions(value(), options.compose)) return false;
    } else if (arg == "--jobs") {
      options.jobs = static_cast<unsigned>(std::stoul(value()));
    } else if (arg == "--levels") {
      options.levels = true;
    } else if (arg == "--wav") {
      options.wav = true;
    } else {
      return false;
    }
  }
  // The output directory is the one required option; --out without a value is caught here as well.
  return !options.out.empty();
}

// Writes next to the target and renames, so a reader never sees half a file.
void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // The suffix goes after the full name, as in urban.mp3.part, which keeps the temporary file in
  // the target's directory and so lets the rename work without copying.
  const fs::path temp = path.string() + ".part";
  {
    // Truncating discards a .part file left behind by an interrupted run.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + temp.string());
  }
  // The inner block has destroyed the stream by now. The rename must stay outside it, since
  // Windows would refuse to move a file that is still open.
  fs::rename(temp, path);
}

// 16-bit PCM WAV, for listening to the master before encoding.
std::vector<uint8_t> wav_bytes(const Stereo& audio) {
  std::vector<uint8_t> out;
  // Bytes are pushed lowest first by shifting, so the result is little-endian, as WAV requires, on
  // any host.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // One frame is two channels of two bytes, so 1000 frames take 4000 bytes.
  const uint32_t data = static_cast<uint32_t>(audio.frames() * 4);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk with its
  // header, 8 for the data header, then the samples.
  put32(36 + data);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // In order: format chunk size, PCM, two channels, frames per second, bytes per second, bytes per
  // frame, bits per sample. The rate, the factor 4 and the 16 bits have to change together with
  // the sample loop below.
  put32(16), put16(1), put16(2), put32(kSampleRate), put32(kSampleRate * 4), put16(4), put16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(data);
  for (size_t i = 0; i < audio.frames(); ++i) {
    for (float s : {audio.left[i], audio.right[i]}) {
      // Clamping comes first because a value beyond the 16-bit range would wrap into a loud click.
      // Full scale gives 32767 or -32767, and 0.5 rounds to 16384. The cast through int16_t keeps
      // the sign as two's complement.
      put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
  }
  return out;
}

// An explicit --jobs is taken as given. Otherwise 16 hardware threads give 4 jobs, 2 give 2, and
// an unknown count, reported as 0, gives 1.
unsigned job_count(const Options& options) {
  return options.jobs ? options.jobs : std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
}

// Renders composed tracks through the quality gates, as the host does: an accepted track is written as
// "<id>.mp3", a refused one as "<id>.refused.mp3" with the reasons on its line. Prints the CPU time of each
// step and the composing rate (seconds of music per CPU second).
int compose(const Options& options) {
  fs::create_directories(options.out);
  const auto& list = options.compose;
  const unsigned jobs = job_count(options);
  const auto start = std::chrono::steady_clock::now();
  // Each fetch-and-increment hands an index to exactly one worker, so the list needs no lock. A
  // worker stops when its index is past the end.
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock_kept;  // guards `kept` and the output
  std::vector<Fingerprint> kept;
  // Plain numbers are enough here: workers change them only while holding lock_kept, and they are
  // read after all threads have been joined.
  double render_total = 0, encode_total = 0, check_total = 0, audio_total = 0, kept_audio = 0;
  size_t accepted = 0, bytes = 0;
  auto worker = [&] {
    for (size_t i = next++; i < list.size(); i = next++) {
      const auto [style, seed] = list[i];
      try {
        std::vector<Fingerprint> earlier;
        {
          std::lock_guard lock(lock_kept);
          // Copied under the lock so that the long composing and checking below can run without
          // holding it.
          earlier = kept;
        }
        const ComposingOutcome outcome = compose_checked(style, seed, earlier);
        const CompositionInfo& m = outcome.info;
        const std::string stem = std::to_string(m.id);
        write_file(options.out / (stem + (outcome.accepted() ? ".mp3" : ".refused.mp3")), outcome.mp3);
        const GateMeasurements& g = outcome.report.measured;
        // Held to the end of the try block, so the bookkeeping and the printed line of one track
        // are not mixed with another's.
        std::lock_guard lock(lock_kept);
        // Refused tracks stay out of the fingerprints, so they cannot cause a later track to be
        // refused as too similar. Their CPU time and length still count in the totals below.
        if (outcome.accepted()) {
          kept.push_back(outcome.report.fingerprint);
          ++accepted;
          kept_audio += m.duration_seconds;
          bytes += outcome.mp3.size();
        }
        render_total += outcome.render_cpu_seconds;
        encode_total += outcome.encode_cpu_seconds;
        check_total += outcome.check_cpu_seconds;
        audio_total += m.duration_seconds;
        // Tempo and key appear twice: first as composed, then in brackets as measured from the
        // result.
        std::printf(
            "%s.mp3  %-16s %-34s %3d bpm (%5.1f) %-4s (%-4s) energy %2d  %6.1f s  %6.2f LUFS  peak %5.2f "
            "dBFS  "
            "silence %.2f/%.2f/%.3f s  %5.0f kB  cpu render %5.2f encode %4.2f check %4.2f s  %s%s\n",
            stem.c_str(), m.style.c_str(), ("\"" + m.title + "\"").c_str(), m.bpm, g.tempo_bpm, m.key.c_str(),
            g.key.c_str(), m.energy, m.duration_seconds, g.loudness_lufs, g.peak_dbfs,
            g.silence.leading_seconds, g.silence.longest_inner_seconds, g.silence.trailing_seconds,
            static_cast<double>(outcome.mp3.size()) / 1000.0, outcome.render_cpu_seconds,
            outcome.encode_cpu_seconds, outcome.check_cpu_seconds,
            outcome.accepted() ? "accepted" : "REFUSED: ", outcome.rejection().c_str());
        // Shows progress at once even when stdout is a pipe or a file, where it would otherwise be
        // buffered.
        std::fflush(stdout);
      } catch (const std::exception& e) {
        // Caught inside the loop because an exception leaving a thread ends the whole program.
        // This way the worker carries on with the next track.
        failed = true;
        // Locking again cannot deadlock: unwinding has already released a lock taken in the try
        // block.
        std::lock_guard lock(lock_kept);
        std::fprintf(stderr, "calmeria_audiogen: %s:%llu: %s\n",
                     std::string(style_profile(style).name).c_str(), static_cast<unsigned long long>(seed),
                     e.what());
      }
    }
  };
  std::vector<std::thread> threads;
  // No more threads than tracks are started, so --jobs 8 with three tracks runs three.
  for (unsigned j = 0; j < std::min<size_t>(jobs, list.size()); ++j) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = render_total + encode_total + check_total;
  std::printf(
      "total: %zu composed, %zu accepted, %.1f min of music, %u jobs, wall %.1f s; CPU render %.1f s, encode "
      "%.1f "
      "s, check %.1f s\n",
      list.size(), accepted, audio_total / 60.0, jobs, wall, render_total, encode_total, check_total);
  // Both rates divide by the CPU time of all tracks. With 600 s composed, 480 s of it accepted and
  // 60 s of CPU time, they are 10 and 8, so refusals lower the second. The checks for zero cover a
  // run in which every track threw.
  std::printf("composing rate: %.2f s of music per CPU second (accepted music only: %.2f)\n",
              cpu > 0 ? audio_total / cpu : 0.0, cpu > 0 ? kept_audio / cpu : 0.0);
  // Megabytes per second of accepted music, scaled to an hour: 2 MB for 120 s gives 60 MB.
  std::printf("disk: %.1f MB per hour of accepted music\n",
              kept_audio > 0 ? static_cast<double>(bytes) / 1e6 * 3600.0 / kept_audio : 0.0);
  // A track refused by the gates is a normal result and leaves the exit code at 0; only an
  // exception sets it to 1.
  return failed ? 1 : 0;
}

}  // namespace

// Exits with 2 when the arguments or the selection are unusable, with 1 when at least one track
// threw, and with 0 otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    usage();
    return 2;
  }
  // Composing takes precedence: when --compose is given, the --only selection is not looked at.
  if (!options.compose.empty()) return compose(options);
  std::vector<TrackSpec> tracks;
  // Walks the catalogue and not the names, so tracks keep catalogue order and a name given twice
  // is rendered once.
  for (const auto& track : catalogue()) {
    if (options.only.empty() ||
        std::find(options.only.begin(), options.only.end(), track.file) != options.only.end()) {
      tracks.push_back(track);
    }
  }
  if (tracks.empty()) {
    std::cerr << "calmeria_audiogen: no track matches --only\n";
    return 2;
  }
  fs::create_directories(options.out);
  const unsigned jobs = job_count(options);

  const auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  // Guards the output only. The selected tracks are not changed while the workers run, and each
  // worker renders into its own buffers.
  std::mutex print;
  std::atomic<double> synth_total{0}, encode_total{0};
  auto worker = [&] {
    for (size_t i = next++; i < tracks.size(); i = next++) {
      const TrackSpec& track = tracks[i];
      try {
        const RenderedTrack rendered = render_track(track);
        const auto encode_start = std::chrono::steady_clock::now();
        const auto mp3 = encode_mp3(rendered.audio);
        const double encode_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - encode_start).count();
        write_file(options.out / track.file, mp3);
        if (options.wav) {
          // The stem drops the old extension, so urban.mp3 gets urban.wav beside it. The samples
          // are those handed to the encoder, before any MP3 loss.
          write_file(options.out / (fs::path(track.file).stem().string() + ".wav"),
                     wav_bytes(rendered.audio));
        }
        synth_total = synth_total + rendered.synth_seconds;
        encode_total = encode_total + encode_seconds;
        // Taken after rendering, encoding and writing, so workers wait for each other only while
        // printing.
        std::lock_guard lock(print);
        std::printf("%-20s %6.1f s  %6.2f LUFS  peak %6.2f dBFS  %7.0f kB  synth %5.2f s  encode %5.2f s\n",
                    track.file.c_str(), static_cast<double>(rendered.audio.frames()) / kSampleRate,
                    rendered.loudness_lufs, gain_to_db(rendered.peak),
                    static_cast<double>(mp3.size()) / 1000.0, rendered.synth_seconds, encode_seconds);
        // Printed under the same lock as the track's line, which keeps the levels directly below
        // the track they belong to.
        if (options.levels) {
          for (const auto& level : rendered.levels)
            std::printf("    %-12s %6.1f dB\n", level.name.c_str(), level.rms_db);
        }
        std::fflush(stdout);
      } catch (const std::exception& e) {
        // Makes the exit code 1 while the remaining tracks are still rendered.
        failed = true;
        std::lock_guard lock(print);
        std::fprintf(stderr, "calmeria_audiogen: %s: %s\n", track.file.c_str(), e.what());
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < std::min<size_t>(jobs, tracks.size()); ++j) threads.emplace_back(worker);
  // Must come before the summary, and before the locals that the worker captures by reference go
  // out of scope.
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "total: %zu tracks, %u jobs, wall %.2f s, synthesis %.2f s, encoding %.2f s (per-track times summed "
      "over jobs)\n",
      tracks.size(), jobs, wall, synth_total.load(), encode_total.load());
  return failed ? 1 : 0;
}
