// A process killed at any moment while it stores, plays, evicts and removes tracks leaves a folder that opens
// consistent: every listed track has its whole file, nothing partial is listed or left, and the manifest
// reads.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "composer/library/composed_library.h"
#include "fakes.h"
#include "scratch_dir.h"

namespace calmeria::composed {
namespace {

namespace fs = std::filesystem;
using testing::accepted;
using testing::planned;

// The child's endless work: each round adds a track, marks one played, keeps a few, holds the folder under a
// small cap and now and then empties it.
[[noreturn]] void churn(const fs::path& dir, int write_end, unsigned seed) {
  ComposedLibrary library({.dir = dir, .plan = planned, .log = {}});
  const char ready = 1;
  if (::write(write_end, &ready, 1) != 1) ::_exit(2);
  std::mt19937 random(seed);
  for (std::int64_t round = 1;; ++round) {
    const TrackKey key{all_styles()[round % kStyleCount], (seed % 1000) * 100'000 + round};
    library.add(accepted(key, 20'000 + random() % 40'000), round);
    if (round % 3 == 0) library.mark_played(library.tracks().front().metadata.id);
    if (round % 5 == 0) library.set_kept({library.tracks().back().metadata.id});
    library.evict_to_cap(300'000, track_id(key));
    if (round % 17 == 0) library.remove_all_except(library.kept());
  }
}

TEST(ComposedLibraryKill, EveryKillLeavesAFolderThatOpensConsistent) {
  calmeria::testing::ScratchDir dir;
  std::mt19937 random(20240607);
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      churn(dir.path(), pipe_ends[1], static_cast<unsigned>(kill + 1));
    }
    ::close(pipe_ends[1]);
    char ready = 0;
    ASSERT_EQ(::read(pipe_ends[0], &ready, 1), 1) << "the child could not open the folder";
    ::close(pipe_ends[0]);
    // The moment of the kill is the point of the test: anywhere in the first few rounds.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 60'000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

    std::vector<std::string> log;
    ComposedLibrary library({.dir = dir.path(),
                             .plan = planned,
                             .log = [&log](Severity, const std::string& line) { log.push_back(line); }});
    EXPECT_LE(log.size(), 1u) << "kill " << kill;
    std::set<std::int64_t> seen;
    for (const StoredTrack& track : library.tracks()) {
      const std::int64_t id = track.metadata.id;
      EXPECT_TRUE(seen.insert(id).second) << "listed twice: " << id;
      const fs::path file = library.file_of(id);
      ASSERT_TRUE(fs::exists(file)) << "kill " << kill << ": listed without its file: " << id;
      const std::string bytes = calmeria::testing::read_file(file);
      EXPECT_EQ(bytes.size(), track.bytes) << "kill " << kill;
      EXPECT_EQ(bytes.substr(0, 18), "ID3-" + std::to_string(id) + "-")
          << "kill " << kill << ": not its own file";
      EXPECT_EQ(bytes.find_first_not_of('x', 18), std::string::npos) << "kill " << kill << ": a torn file";
      EXPECT_EQ(track.metadata, planned(*track_key(id)));
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".part")) << "kill " << kill << ": left " << name;
      EXPECT_FALSE(name.starts_with(".manifest.json.tmp")) << "kill " << kill << ": left " << name;
    }
    EXPECT_FALSE(nlohmann::json::parse(calmeria::testing::read_file(dir / "manifest.json"), nullptr, false)
                     .is_discarded())
        << "kill " << kill;
  }
}

}  // namespace
}  // namespace calmeria::composed
