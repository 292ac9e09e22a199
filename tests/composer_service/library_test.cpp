// The composed tracks on disk: the manifest's round trip, what opening repairs, the disk cap's order of
// eviction, and writes that fail for lack of space.

#include <gtest/gtest.h>

#include <cerrno>

#include "composer/library/composed_catalogue.h"
#include "composer/library/composed_library.h"
#include "fakes.h"
#include "scratch_dir.h"

namespace calmeria::composed {
namespace {

namespace fs = std::filesystem;
using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using testing::accepted;
using testing::planned;

// Seeds are chosen to exercise the id arithmetic: a small one, one of several digits, and the
// largest a style can hold.
constexpr TrackKey kJazz{audiogen::Style::kJazzCafe, 17};
constexpr TrackKey kBossa{audiogen::Style::kBossaNova, 4'242};
constexpr TrackKey kDream{audiogen::Style::kDreamPop, kSeedLimit - 1};

struct Opened {
  std::unique_ptr<ComposedLibrary> library;
  std::vector<std::string> log;
};

// Opening does its repairs inside the constructor, so lines about them are in the log by the time
// this returns. Leaving out the planner stands for a start without a composer, and writes lets a
// test replace the disk functions; the default ones really write.
Opened open_library(const fs::path& dir, bool with_planner = true, LibraryWrites writes = {}) {
  Opened opened;
  auto* log = &opened.log;
  opened.library = std::make_unique<ComposedLibrary>(ComposedLibrary::Options{
      .dir = dir,
      .plan = with_planner ? ComposedLibrary::Planner(planned) : ComposedLibrary::Planner(),
      .log = [log](Severity, const std::string& line) { log->push_back(line); },
      .writes = std::move(writes)});
  return opened;
}

// Keeps the library's own order, so comparing the result also checks the sorting.
std::vector<std::int64_t> ids_of(const ComposedLibrary& library) {
  std::vector<std::int64_t> ids;
  for (const StoredTrack& track : library.tracks()) ids.push_back(track.metadata.id);
  return ids;
}

// Directory iteration has no defined order, so the names are sorted before they are compared.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TrackId, TheIdGivesBackStyleAndSeedAndFileNamesAreExact) {
  // An id is kIdBase plus the style's index times kSeedLimit plus the seed. Bossa nova has index
  // 2, giving 1'000'000'000'000 + 2 * 10'000'000'000 + 4'242. The dream pop id ends in ten digits
  // of seed, one short of the next style's range.
  EXPECT_EQ(track_id(kJazz), 1'000'000'000'017);
  EXPECT_EQ(track_id(kBossa), 1'020'000'004'242);
  EXPECT_EQ(track_id(kDream), 1'109'999'999'999);
  for (TrackKey key : {kJazz, kBossa, kDream}) {
    EXPECT_EQ(track_key(track_id(key)), key);
    EXPECT_EQ(id_of_file_name(track_file_name(track_id(key))), track_id(key));
  }
  EXPECT_EQ(style_name(audiogen::Style::kBossaNova), "bossa_nova");
  // Two ids lie below the base, two have seed 0, which no track uses (the base itself and the
  // start of the second style), and the last lies past the eleventh style.
  for (std::int64_t id : {std::int64_t{1}, std::int64_t{11}, kIdBase, kIdBase + 10'000'000'000,
                          kIdBase + 11 * kSeedLimit + 1}) {
    EXPECT_FALSE(track_key(id)) << id;
  }
  // A name has to be exactly what track_file_name writes. A leading zero or plus sign would parse
  // to the same number, so accepting it would give one track two names; the others fail on the
  // suffix, a stray character, a path separator or an id out of range.
  for (const char* name :
       {"123.mp3", "1000000000017.MP3", "01000000000017.mp3", "+1000000000017.mp3", "1000000000017.mp3.part",
        "1000000000000.mp3", "1110000000001.mp3", "../1000000000017.mp3", "1000000000017",
        "1000000000017.mp3/", "10000000000a7.mp3"}) {
    EXPECT_FALSE(id_of_file_name(name)) << name;
  }
}

TEST(ComposedLibrary, TheManifestKeepsEverythingAcrossARestart) {
  ScratchDir dir;
  {
    Opened opened = open_library(dir.path());
    // Stored out of time order: the second argument is the time of composition, 2000 before 1000,
    // and the listing after the restart has to follow the times and not the calls.
    ASSERT_FALSE(opened.library->add(accepted(kBossa, 3000), 2000));
    ASSERT_FALSE(opened.library->add(accepted(kJazz, 1000), 1000));
    ASSERT_FALSE(opened.library->add(accepted(kDream, 500), 3000));
    // The result tells whether anything changed, so the repeat below returns false.
    EXPECT_TRUE(opened.library->mark_played(track_id(kJazz)));
    EXPECT_FALSE(opened.library->mark_played(track_id(kJazz))) << "already played";
    // The id 1 belongs to no composed track and is dropped from the set, as the check after the
    // restart shows.
    EXPECT_TRUE(opened.library->set_kept({track_id(kDream), 1}));
    EXPECT_TRUE(opened.log.empty()) << opened.log.front();
  }
  // Without a planner the metadata cannot be worked out again from the id, so whatever is listed
  // here must have come from the manifest. The first library has been destroyed by the end of the
  // block above.
  Opened reopened = open_library(dir.path(), /*with_planner=*/false);
  EXPECT_TRUE(reopened.log.empty()) << reopened.log.front();
  const ComposedLibrary& library = *reopened.library;
  ASSERT_EQ(ids_of(library), (std::vector{track_id(kJazz), track_id(kBossa), track_id(kDream)}))
      << "oldest first";
  EXPECT_EQ(library.tracks()[0].metadata, planned(kJazz));
  EXPECT_EQ(library.tracks()[1].metadata, planned(kBossa));
  EXPECT_EQ(library.tracks()[0].composed_at_ms, 1000);
  EXPECT_TRUE(library.tracks()[0].played);
  EXPECT_FALSE(library.tracks()[1].played);
  // The fingerprint is kept as the JSON it was given, here the seed followed by 7.
  EXPECT_EQ(library.tracks()[1].fingerprint, nlohmann::json::array({4242, 7}));
  EXPECT_EQ(library.kept(), std::set<std::int64_t>{track_id(kDream)}) << "only composed ids are kept";
  // The sum of the three files: 3000 + 1000 + 500.
  EXPECT_EQ(library.bytes_used(), 4500u);
  EXPECT_EQ(read_file(library.file_of(track_id(kBossa))), accepted(kBossa, 3000).mp3);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"1000000000017.mp3", "1020000004242.mp3",
                                                            "1109999999999.mp3", "manifest.json"}));
}

// Each damaged manifest, with two track files beside it: what opening lists afterwards, and that it said so
// in exactly one line.
TEST(ComposedLibrary, DamagedManifestsAreRebuiltFromTheFilesWithOneLogLine) {
  const std::string jazz = std::to_string(track_id(kJazz));
  const std::string bossa = std::to_string(track_id(kBossa));
  // An entry as the manifest holds it: the track's metadata with its time and played mark beside
  // it. The damaged variants below are copies with a single field changed.
  nlohmann::json good_entry = metadata_json(planned(kJazz));
  good_entry["composed_at"] = 5;
  good_entry["played"] = true;
  std::string whole;
  {
    ScratchDir dir;
    Opened opened = open_library(dir.path());
    ASSERT_FALSE(opened.library->add(accepted(kJazz), 5));
    ASSERT_FALSE(opened.library->add(accepted(kBossa), 6));
    // Taken from a real library so that the truncated case cuts a genuine manifest in half.
    whole = read_file(dir / "manifest.json");
  }
  // The id is still readable here, so the entry survives with its played mark while its metadata
  // is planned afresh. The same holds for the style below, which contradicts the one encoded in
  // the id.
  nlohmann::json wrong_title = good_entry;
  wrong_title["title"] = 12;
  nlohmann::json wrong_style = good_entry;
  wrong_style["style"] = "deep_house";
  struct Case {
    const char* name;
    std::string manifest;
    std::vector<std::int64_t> listed;
    bool jazz_played;  // kept from the manifest when its entry survived
  };
  const auto entries = [](std::vector<nlohmann::json> list) {
    return nlohmann::json{{"version", 1}, {"tracks", list}}.dump();
  };
  // When the document or its track list cannot be read, both tracks come from their files and
  // count as not played. In the last case four entries are unusable (an id as text, one too small,
  // one too large, a bare number) and the good entry appears twice: the jazz track is listed once,
  // with its mark, and the bossa track is found by its file.
  const Case cases[] = {
      {"empty", "", {track_id(kJazz), track_id(kBossa)}, false},
      {"truncated", whole.substr(0, whole.size() / 2), {track_id(kJazz), track_id(kBossa)}, false},
      {"not JSON", "\x01\x02 garbage \xff", {track_id(kJazz), track_id(kBossa)}, false},
      {"an array", "[1,2,3]", {track_id(kJazz), track_id(kBossa)}, false},
      {"tracks not a list", R"({"version":1,"tracks":{"a":1}})", {track_id(kJazz), track_id(kBossa)}, false},
      {"a title of the wrong type", entries({wrong_title}), {track_id(kJazz), track_id(kBossa)}, true},
      {"a style that is not the id's", entries({wrong_style}), {track_id(kJazz), track_id(kBossa)}, true},
      {"bad ids",
       entries({nlohmann::json{{"id", "1000000000017"}}, nlohmann::json{{"id", 5}},
                nlohmann::json{{"id", kIdBase + 11 * kSeedLimit + 3}}, nlohmann::json(7), good_entry,
                good_entry}),
       {track_id(kJazz), track_id(kBossa)},
       true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir / (jazz + ".mp3"), accepted(kJazz).mp3);
    write_file(dir / (bossa + ".mp3"), accepted(kBossa).mp3);
    write_file(dir / "manifest.json", c.manifest);
    Opened opened = open_library(dir.path());
    std::vector<std::int64_t> listed = ids_of(*opened.library);
    // Sorted because these cases check which tracks are listed, not where a rebuilt one falls in
    // the order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed) << c.name;
    EXPECT_EQ(opened.log.size(), 1u) << c.name;
    for (const StoredTrack& track : opened.library->tracks()) {
      // Holds however a track was recovered: metadata taken from a sound entry and metadata
      // planned from the id must agree.
      EXPECT_EQ(track.metadata, planned(*track_key(track.metadata.id))) << c.name;
      if (track.metadata.id == track_id(kJazz)) {
        EXPECT_EQ(track.played, c.jazz_played) << c.name;
      }
    }
    // Repaired once: the next start finds nothing to say.
    Opened again = open_library(dir.path());
    EXPECT_EQ(ids_of(*again.library), ids_of(*opened.library)) << c.name;
    EXPECT_TRUE(again.log.empty()) << c.name << ": " << again.log.front();
  }
}

// Leaves the folder in the states a kill can cause, all at once, and expects a single log line
// that counts them.
TEST(ComposedLibrary, OpeningDropsWhatAKillLeftAndListsFinishedFilesAgain) {
  ScratchDir dir;
  {
    Opened opened = open_library(dir.path());
    ASSERT_FALSE(opened.library->add(accepted(kJazz), 1));
    ASSERT_FALSE(opened.library->add(accepted(kBossa), 2));
  }
  fs::remove(dir / (std::to_string(track_id(kJazz)) + ".mp3"));  // gone under the manifest
  write_file(dir / (std::to_string(track_id(kDream)) + ".mp3"),
             accepted(kDream).mp3);  // renamed, not yet listed
  write_file(dir / "1000000000099.mp3.part", "half a track");
  write_file(dir / ".manifest.json.tmp-AbC123", "half a manifest");
  // A name the library does not recognise as its own must survive the cleaning.
  write_file(dir / "notes.txt", "someone else's");

  Opened opened = open_library(dir.path());
  // The jazz entry is gone with its file. The dream track, known from its file alone, comes after
  // the track stored with time 2.
  EXPECT_EQ(ids_of(*opened.library), (std::vector{track_id(kBossa), track_id(kDream)}));
  ASSERT_EQ(opened.log.size(), 1u);
  // Two leftovers disappear from the folder, the track's and the manifest's, but this count says
  // 1.
  EXPECT_NE(opened.log[0].find("1 partial files removed"), std::string::npos) << opened.log[0];
  EXPECT_NE(opened.log[0].find("1 entries without a file dropped"), std::string::npos) << opened.log[0];
  EXPECT_NE(opened.log[0].find("1 files listed again"), std::string::npos) << opened.log[0];
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"1020000004242.mp3", "1109999999999.mp3",
                                                            "manifest.json", "notes.txt"}));
}

TEST(ComposedLibrary, WithoutAComposerFilesThatNeedPlanningStayOnDiskUnlisted) {
  ScratchDir dir;
  write_file(dir / (std::to_string(track_id(kJazz)) + ".mp3"), accepted(kJazz).mp3);
  // A broken manifest leaves the file as the sole trace of the track, and listing it takes a
  // planner.
  write_file(dir / "manifest.json", "{");
  Opened opened = open_library(dir.path(), /*with_planner=*/false);
  EXPECT_TRUE(opened.library->tracks().empty());
  // Deleting what cannot be listed would lose a finished track. Because it stays, the opening with
  // a planner below can list it.
  EXPECT_TRUE(fs::exists(dir / (std::to_string(track_id(kJazz)) + ".mp3")));
  Opened with_composer = open_library(dir.path());
  EXPECT_EQ(ids_of(*with_composer.library), std::vector{track_id(kJazz)});
}

// Six tracks of 100 bytes, oldest first: a (played), b, c (kept), d (played), e, f (played, kept).
TEST(ComposedLibrary, TheCapRemovesNeverPlayedThenPlayedTracksOldestFirstAndNeverKeptOnes) {
  // The newest track, when given, is the last of the tracks not kept to go, even if it was never
  // played.
  struct Case {
    std::uint64_t cap;
    std::optional<char> newest;
    std::string left;  // the tracks that stay, by letter
  };
  // All six take 600 bytes. A cap of 300 removes b and e, the unplayed ones, then a, the oldest
  // played. A cap of 0 still leaves c and f, since kept tracks may exceed it. With b as the
  // newest, 400 removes e and then a instead; 300 takes d too, and 100 finally takes b itself.
  const Case cases[] = {
      {600, std::nullopt, "abcdef"},
      {500, std::nullopt, "acdef"},
      {400, std::nullopt, "acdf"},
      {300, std::nullopt, "cdf"},
      {200, std::nullopt, "cf"},
      {0, std::nullopt, "cf"},
      {400, 'b', "bcdf"},
      {300, 'b', "bcf"},
      {100, 'b', "cf"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Opened opened = open_library(dir.path());
    ComposedLibrary& library = *opened.library;
    std::map<char, std::int64_t> ids;
    for (char letter : std::string("abcdef")) {
      // The letter's character code serves as seed and, below, as time of composition, so
      // alphabetical order is also order of age.
      const TrackKey key{audiogen::Style::kIndiePop, letter};
      ids[letter] = track_id(key);
      ASSERT_FALSE(library.add(accepted(key, 100), letter));
    }
    for (char letter : std::string("adf")) library.mark_played(ids[letter]);
    library.set_kept({ids['c'], ids['f']});
    library.evict_to_cap(c.cap, c.newest ? std::optional(ids[*c.newest]) : std::nullopt);
    std::string left;
    // The map iterates by letter, so the string is built in the order the expected one is written
    // in.
    for (const auto& [letter, id] : ids) {
      if (library.contains(id)) {
        left += letter;
        EXPECT_TRUE(fs::exists(library.file_of(id))) << letter;
      } else {
        EXPECT_FALSE(fs::exists(library.file_of(id))) << letter;
      }
    }
    EXPECT_EQ(left, c.left) << "cap " << c.cap;
    // Opening the folder a second time shows that the eviction reached the manifest and not just
    // the list in memory.
    EXPECT_EQ(ids_of(*open_library(dir.path()).library), ids_of(library)) << "cap " << c.cap;
  }
}

TEST(ComposedLibrary, RemoveAllKeepsOnlyTheListedTracks) {
  ScratchDir dir;
  Opened opened = open_library(dir.path());
  for (TrackKey key : {kJazz, kBossa, kDream}) ASSERT_FALSE(opened.library->add(accepted(key), 1));
  // The result counts removed tracks, jazz and dream. The id 3 matches nothing and is ignored.
  EXPECT_EQ(opened.library->remove_all_except({track_id(kBossa), 3}), 2u);
  EXPECT_EQ(ids_of(*opened.library), std::vector{track_id(kBossa)});
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"1020000004242.mp3", "manifest.json"}));
}

// The error code is what separates a full disk from other failures: ENOSPC sets disk_full, EACCES
// at the end of the test does not.
platform::FileWriteError no_space() { return {"no space left", ENOSPC}; }

TEST(ComposedLibrary, AFullDiskLosesNothingAlreadyStored) {
  ScratchDir dir;
  {
    Opened opened = open_library(dir.path());
    ASSERT_FALSE(opened.library->add(accepted(kJazz), 1));
  }
  const std::string manifest_before = read_file(dir / "manifest.json");
  struct Case {
    const char* name;
    bool track_fails;
    bool manifest_fails;
  };
  // The two failures strike at different stages of an add. In the first the track's own file is
  // incomplete; in the second it has been written but cannot be listed, so it has to be taken away
  // again.
  for (const Case& c : {Case{"the track's file", true, false}, Case{"the manifest", false, true}}) {
    LibraryWrites writes;
    if (c.track_fails) {
      // A part of the file reaches the disk before the space runs out.
      writes.durably = [](const fs::path& path, std::string_view bytes) {
        write_file(path, std::string(bytes.substr(0, bytes.size() / 2)));
        return std::optional(no_space());
      };
    }
    if (c.manifest_fails)
      writes.atomically = [](const fs::path&, std::string_view) { return std::optional(no_space()); };
    Opened opened = open_library(dir.path(), true, writes);
    const std::optional<AddFailure> failure = opened.library->add(accepted(kBossa), 2);
    ASSERT_TRUE(failure) << c.name;
    EXPECT_TRUE(failure->disk_full) << c.name;
    EXPECT_EQ(ids_of(*opened.library), std::vector{track_id(kJazz)}) << c.name;
    EXPECT_EQ(read_file(dir / "manifest.json"), manifest_before) << c.name;
    // No partial file and no unlisted track may stay behind. The second round starts from the same
    // folder, so it relies on the first having left it unchanged.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"1000000000017.mp3", "manifest.json"}))
        << c.name;
    EXPECT_EQ(read_file(dir / "1000000000017.mp3"), accepted(kJazz).mp3) << c.name;
  }
  // Another failure is not a full disk.
  LibraryWrites denied;
  denied.durably = [](const fs::path&, std::string_view) {
    return std::optional(platform::FileWriteError{"permission denied", EACCES});
  };
  const std::optional<AddFailure> failure =
      open_library(dir.path(), true, denied).library->add(accepted(kBossa), 2);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->disk_full);
}

}  // namespace
}  // namespace calmeria::composed

namespace calmeria::composed {
namespace {

// The page's calls run on the host's main thread and take the catalogue's lock: a track's file, megabytes
// flushed to the disk, is written without it.
TEST(ComposedCatalogue, ThePageIsAnsweredWhileATracksFileIsStillBeingWritten) {
  ScratchDir dir;
  // The mutex guards both flags. The worker reports through writing that it is inside the write,
  // and the test lets it continue through release.
  std::mutex gate;
  std::condition_variable signal;
  bool writing = false, release = false;
  LibraryWrites writes;
  // Saved before the replacement, which calls it to do the real write once the gate opens.
  const auto write_durably = writes.durably;
  writes.durably = [&](const fs::path& path, std::string_view bytes) {
    // Holds back the track's temporary file alone; any other durable write goes straight through.
    if (path.string().ends_with(".mp3.part")) {
      std::unique_lock lock(gate);
      writing = true;
      signal.notify_all();
      // The predicate covers a wake-up without cause as well as a release that was set before the
      // wait began.
      signal.wait(lock, [&] { return release; });
    }
    return write_durably(path, bytes);
  };
  Opened opened = open_library(dir.path(), true, writes);
  auto catalogue =
      std::make_shared<ComposedCatalogue>(std::move(opened.library), ComposedCatalogue::Options{});
  // Runs on its own thread because store does not return until the write is released.
  std::thread worker([&] { EXPECT_FALSE(catalogue->store(accepted(kJazz), 1'000).has_value()); });
  {
    std::unique_lock lock(gate);
    // Without this wait the calls below might run before the write starts and would then prove
    // nothing.
    signal.wait(lock, [&] { return writing; });
  }
  // The file is held in the middle of its write: the page's list and a played mark are answered anyway.
  EXPECT_TRUE(catalogue->list()["tracks"].empty());
  // No such track is stored. What matters is that the call returns.
  catalogue->played(track_id(kBossa));
  {
    // Set under the mutex so that the worker cannot miss the change between testing the predicate
    // and going to sleep.
    std::lock_guard lock(gate);
    release = true;
  }
  signal.notify_all();
  // Joined before the list is read, and before the locals that the write function refers to go out
  // of scope.
  worker.join();
  ASSERT_EQ(catalogue->list()["tracks"].size(), 1u);
  EXPECT_EQ(catalogue->list()["tracks"][0]["id"], track_id(kJazz));
}

}  // namespace
}  // namespace calmeria::composed
