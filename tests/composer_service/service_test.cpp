// The page's side of the composed tracks: the bridge operations and their event through the real page bridge
// (a fake shell), the settings in the host's store, and the scheme's answers for composed files.

#include <gtest/gtest.h>

#include "core/security_policy.h"
#include "fake_shell.h"
#include "fakes.h"
#include "scratch_dir.h"
#include "shell/page_host.h"
#include "shell/page_services.h"

namespace calmeria::composed {
namespace {

namespace fs = std::filesystem;
using calmeria::testing::FakeShell;
using calmeria::testing::kToken;
using calmeria::testing::ScratchDir;
using shell::Json;
using testing::accepted;
using testing::planned;

constexpr TrackKey kJazz{audiogen::Style::kJazzCafe, 17};
constexpr TrackKey kBossa{audiogen::Style::kBossaNova, 4'242};
constexpr TrackKey kDream{audiogen::Style::kDreamPop, 9};

// On failure ok is false and value holds whatever the bridge sent in place of a result.
struct Answer {
  bool ok = false;
  Json value;
};

// Calls `name` as the main window's page would and reads the bridge's reply.
Answer call(FakeShell& shell, std::string_view name, Json args = Json::object()) {
  // Scripts from earlier calls are cleared because each call uses the same id, 7, and an old reply
  // would match too.
  shell.evaluated.clear();
  shell.bridge().on_page_message(
      "main", "calmeria://localhost/",
      Json{{"token", kToken}, {"id", 7}, {"cmd", name}, {"args", std::move(args)}}.dump());
  for (const std::string& script : shell.evaluated) {
    const std::size_t settle = script.find(".settle(7, ");
    if (settle == std::string::npos) continue;
    // The searched text is 11 characters long and the script's last character closes the call, so
    // 12 are taken off the remaining length. For ".settle(7, true, null)" this gives "true, null".
    const std::string rest = script.substr(settle + 11, script.size() - settle - 12);
    const bool ok = rest.starts_with("true");
    // Skips "true, " with its 6 characters or "false, " with its 7, leaving the JSON value.
    return {ok, Json::parse(rest.substr(ok ? 6 : 7))};
  }
  // The reply has to arrive during the call itself, as the queued main loop tasks are not run
  // here.
  ADD_FAILURE() << name << " got no reply";
  return {};
}

// A catalogue on a scratch folder, registered with a fake shell whose main loop the test turns by
// hand. Callbacks hold a pointer to this object, so it has to stay where it was built.
struct Service {
  ScratchDir dir;
  FakeShell shell;
  std::vector<ComposerSettings> saved;
  std::shared_ptr<ComposedCatalogue> catalogue;
  // The main loop's tasks, held until the test runs them.
  std::vector<std::function<void()>> queued;
  std::shared_ptr<shell::MainThreadQueue> queue = std::make_shared<shell::MainThreadQueue>(
      [this](std::function<void()> task) { queued.push_back(std::move(task)); });

  int heard = 0;

  // Runs what the main loop was given; the events the page heard so far.
  int events() {
    // Moved out first, so a task that queues another one does not alter the list being walked; the
    // new task waits for the next call.
    std::vector<std::function<void()>> tasks = std::move(queued);
    queued.clear();
    shell.evaluated.clear();
    for (auto& task : tasks) task();
    // The total runs on across calls. Clearing the recorded scripts before and after keeps earlier
    // output from being counted again.
    heard += shell.count_events("composer:tracks-changed");
    shell.evaluated.clear();
    return heard;
  }

  Service() {
    shell.set_main_thread(queue);
    auto library = std::make_unique<ComposedLibrary>(
        ComposedLibrary::Options{.dir = dir.path(), .plan = planned, .log = {}});
    // Settings are recorded in order, which lets a test see both how often they were saved and the
    // last values.
    catalogue = std::make_shared<ComposedCatalogue>(
        std::move(library), ComposedCatalogue::Options{
                                .save_settings = [this](const ComposerSettings& s) { saved.push_back(s); }});
    shell::register_composer_service(shell, catalogue);
    // Subscribes to the event, as the page does to hear of changes.
    shell.listen("composer:tracks-changed");
  }
};

TEST(ComposerService, ListsTracksOldestFirstWithTheirFileAndStyle) {
  Service service;
  // The later composition is stored first, so the order below can only come from the times.
  ASSERT_FALSE(service.catalogue->store(accepted(kBossa, 2000), 2000));
  ASSERT_FALSE(service.catalogue->store(accepted(kJazz, 1000), 1000));
  service.catalogue->set_state(ComposerState::kPausedBattery);

  const Answer list = call(service.shell, "composer.list");
  ASSERT_TRUE(list.ok) << list.value;
  EXPECT_EQ(list.value["enabled"], true);
  EXPECT_EQ(list.value["state"], "paused_battery");
  EXPECT_EQ(list.value["bytes_used"], 3000);
  EXPECT_EQ(list.value["cap_bytes"], 2'000'000'000);
  ASSERT_EQ(list.value["tracks"].size(), 2u);
  const Json& first = list.value["tracks"][0];
  const TrackMetadata jazz = planned(kJazz);
  // Compares the whole object, so an extra field fails as well as a missing one. The played mark
  // and the fingerprint are not sent to the page.
  EXPECT_EQ(first, (Json{{"id", 1'000'000'000'017},
                         {"title", jazz.title},
                         {"artist", "Calmeria AI"},
                         {"genre", "lounge"},
                         {"subgenre", "Lounge"},
                         {"bpm", jazz.bpm},
                         {"key", "Am"},
                         {"camelot", "8A"},
                         {"energy", jazz.energy},
                         {"brightness", 40.5},
                         {"duration", 101.25},
                         {"file", "/composed/1000000000017.mp3"},
                         {"composed_at", 1000},
                         {"style", "jazz_cafe"}}));
  EXPECT_EQ(list.value["tracks"][1]["style"], "bossa_nova");
}

TEST(ComposerService, OperationsChangeTheCatalogueAndRaiseTheEvent) {
  Service service;
  for (TrackKey key : {kJazz, kBossa, kDream})
    ASSERT_FALSE(service.catalogue->store(accepted(key, 60'000'000), 1));
  // Taken as the baseline, so the counts that follow cover the operations alone.
  const int stored = service.events();
  EXPECT_EQ(stored, 1) << "three tracks stored before the main loop ran: one event";
  const auto events = [&] { return service.events() - stored; };

  // Entries that are no composed track's id, or no number at all, are passed over without failing
  // the call.
  Answer answer = call(service.shell, "composer.keep", {{"ids", {track_id(kJazz), 3, "x"}}});
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, nullptr);
  answer = call(service.shell, "composer.played", {{"id", track_id(kBossa)}});
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(events(), 0) << "keeping and playing change nothing listed";

  // A cap of 100 MB keeps the kept track and the played one goes last: the dream track goes.
  answer = call(service.shell, "composer.set_cap", {{"bytes", 100'000'000}});
  EXPECT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(events(), 1);
  Json list = call(service.shell, "composer.list").value;
  EXPECT_EQ(list["cap_bytes"], 100'000'000);
  // The three tracks take 180 MB. Without the dream track 120 MB remain, still over the cap, so
  // the played bossa track goes too and 60 MB are left.
  ASSERT_EQ(list["tracks"].size(), 1u);
  EXPECT_EQ(list["tracks"][0]["id"], track_id(kJazz)) << "kept";
  // One byte below the smallest cap accepted. The call is refused and saves nothing, which the
  // count of saved settings below confirms.
  answer = call(service.shell, "composer.set_cap", {{"bytes", 99'999'999}});
  EXPECT_FALSE(answer.ok);

  answer = call(service.shell, "composer.set_enabled", {{"enabled", false}});
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(events(), 2) << "the list says whether composition is on";
  list = call(service.shell, "composer.list").value;
  EXPECT_EQ(list["enabled"], false);
  EXPECT_EQ(list["state"], "off");
  // One save for the new cap and one for switching off; each writes the complete settings, so the
  // last one still carries the cap.
  ASSERT_EQ(service.saved.size(), 2u);
  EXPECT_EQ(service.saved.back(), (ComposerSettings{.enabled = false, .cap_bytes = 100'000'000}));

  // Switching composition off does not stop a finished track from being stored.
  ASSERT_FALSE(service.catalogue->store(accepted(kDream, 1000), 2));
  answer = call(service.shell, "composer.remove_all", {{"keep", {track_id(kDream)}}});
  EXPECT_TRUE(answer.ok);
  // The jazz track goes although it was marked as kept: this operation spares the ids in its own
  // list and ignores earlier marks.
  EXPECT_EQ(answer.value, (Json{{"removed", 1}}));
  list = call(service.shell, "composer.list").value;
  ASSERT_EQ(list["tracks"].size(), 1u);
  EXPECT_EQ(list["tracks"][0]["id"], track_id(kDream));
  EXPECT_FALSE(fs::exists(service.dir / track_file_name(track_id(kJazz))));
}

TEST(ComposerService, MalformedArgumentsAreRefused) {
  Service service;
  // Covers missing fields, wrong types and a number of bytes with a fraction. A list of ids must
  // be an array, even though odd elements inside one are tolerated.
  const std::pair<const char*, Json> cases[] = {
      {"composer.set_enabled", Json::object()}, {"composer.set_enabled", {{"enabled", "yes"}}},
      {"composer.set_cap", {{"bytes", "2GB"}}}, {"composer.set_cap", {{"bytes", 1.5e8 + 0.5}}},
      {"composer.keep", {{"ids", 5}}},          {"composer.played", {{"id", nullptr}}},
      {"composer.remove_all", Json::object()},
  };
  for (const auto& [name, args] : cases) {
    EXPECT_FALSE(call(service.shell, name, args).ok) << name << " " << args;
  }
  // JSON numbers from a page may arrive as floating point, so 3e9 counts as an integer where
  // 150000000.5 above does not.
  EXPECT_TRUE(call(service.shell, "composer.set_cap", {{"bytes", 3e9}}).ok)
      << "a whole number written as a float";
}

TEST(ComposerService, ChangesFromTheWorkerReachThePageOnceOnTheMainThread) {
  Service service;
  // Joined at once, so the checks below see the state after the last of the three stores.
  std::thread([&] {
    for (TrackKey key : {kJazz, kBossa, kDream}) EXPECT_FALSE(service.catalogue->store(accepted(key), 1));
  }).join();
  EXPECT_EQ(service.shell.count_events("composer:tracks-changed"), 0) << "nothing from the worker's thread";
  // While an event is waiting, further changes join it, because the page reads the full list when
  // it hears one.
  ASSERT_EQ(service.queued.size(), 1u) << "three changes, one event on its way";
  EXPECT_EQ(service.events(), 1);
  service.catalogue->set_state(ComposerState::kComposing);
  // Sending the event has to clear the mark that one is pending, or this change would go
  // unannounced.
  ASSERT_EQ(service.queued.size(), 1u) << "a change after the event went out raises another";
  service.queue->close();
  // The task is still in the test's list and is run here, but the closed queue turns it into
  // nothing, so the total stays at 1.
  EXPECT_EQ(service.events(), 1) << "none once the shell is gone";
}

TEST(ComposerService, SettingsLiveInTheHostsStoreWithDefaults) {
  ScratchDir dir;
  // Automatic saving is off, so no delayed write can interfere with the test.
  core::SettingsStore store(dir / "settings.json", {.auto_save_delay = std::nullopt});
  EXPECT_EQ(shell::read_composer_settings(store),
            (ComposerSettings{.enabled = true, .cap_bytes = 2'000'000'000}));
  shell::write_composer_settings(store, {.enabled = false, .cap_bytes = 500'000'000});
  EXPECT_EQ(store.get("composer_enabled"), Json(false));
  EXPECT_EQ(store.get("composer_cap_bytes"), Json(500'000'000));
  EXPECT_EQ(shell::read_composer_settings(store),
            (ComposerSettings{.enabled = false, .cap_bytes = 500'000'000}));
  // The two bad values are treated differently: text in place of a flag falls back to the default,
  // true, while a number that is too small is raised to the minimum cap.
  store.set("composer_enabled", "non");
  store.set("composer_cap_bytes", 5);
  EXPECT_EQ(shell::read_composer_settings(store),
            (ComposerSettings{.enabled = true, .cap_bytes = kMinimumCapBytes}));
}

std::string header(const shell::SchemeAnswer& answer, const std::string& name) {
  for (const auto& [key, value] : answer.headers) {
    if (key == name) return value;
  }
  // A visible marker instead of an empty string, so the tables can state that a header must be
  // absent.
  return "(none)";
}

TEST(ComposedFiles, ServedWithRangesLikeTheEmbeddedAudio) {
  ScratchDir dir;
  std::string bytes;
  // A repeating alphabet makes a range that is off by one byte differ in its content and not just
  // in its length.
  for (int i = 0; i < 300'000; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
  calmeria::testing::write_file(dir / "1000000000017.mp3", bytes);
  // One file lies inside the folder under a name that is no track's, the other outside it. Neither
  // may be served by the requests further down.
  calmeria::testing::write_file(dir / "secret.mp3", "secret");
  calmeria::testing::write_file(dir.path().parent_path() / "outside.mp3", "outside");
  const assets::AssetTable no_assets{};
  const shell::PageHost host({.assets = &no_assets, .composed_dir = dir.path()});
  const std::string size = std::to_string(bytes.size());
  struct Case {
    std::string path;
    std::string range;
    int status;
    std::string content_range;
    std::string body;
  };
  // Both ends of a range are included: 150001 to 250000 is 100000 bytes. "-5" means the last five,
  // starting at 300000 - 5 = 299995. A start equal to the size lies past the end and gives 416,
  // and a request for several ranges is answered with the whole file.
  const Case cases[] = {
      {"/composed/1000000000017.mp3", "", 200, "(none)", bytes},
      {"/composed/1000000000017.mp3", "bytes=0-9", 206, "bytes 0-9/" + size, bytes.substr(0, 10)},
      {"/composed/1000000000017.mp3", "bytes=150001-250000", 206, "bytes 150001-250000/" + size,
       bytes.substr(150001, 100000)},
      {"/composed/1000000000017.mp3", "bytes=-5", 206, "bytes 299995-299999/" + size, bytes.substr(299995)},
      {"/composed/1000000000017.mp3", "bytes=299990-", 206, "bytes 299990-299999/" + size,
       bytes.substr(299990)},
      {"/composed/1000000000017.mp3", "bytes=300000-", 416, "bytes */" + size, ""},
      {"/composed/1000000000017.mp3", "bytes=0-1,5-6", 200, "(none)", bytes},
  };
  for (const Case& c : cases) {
    const shell::SchemeAnswer answer =
        host.answer_scheme_request("calmeria://localhost" + c.path, c.path, c.range);
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.status, c.status) << c.range;
    EXPECT_EQ(answer.mime_type, "audio/mpeg") << c.range;
    EXPECT_EQ(header(answer, "Accept-Ranges"), "bytes");
    EXPECT_EQ(header(answer, "Content-Range"), c.content_range) << c.range;
    // The policy header belongs to pages and is not sent with audio.
    EXPECT_EQ(header(answer, "Content-Security-Policy"), "(none)");
    EXPECT_TRUE(answer.response->body() == c.body)
        << c.range << ": " << answer.response->body().size() << " bytes";
    EXPECT_FALSE(answer.response->body_is_embedded()) << "the answer keeps its bytes alive";
  }
  // The mapping outlives the file: a track evicted while the web view reads it still reads whole.
  shell::SchemeAnswer kept =
      host.answer_scheme_request("calmeria://localhost/", "/composed/1000000000017.mp3", "");
  fs::remove(dir / "1000000000017.mp3");
  EXPECT_TRUE(kept.response->body() == bytes);

  // Encoded or plain steps out of the folder, names that are not exact and files that are missing
  // get the same answer, so it does not reveal which case applied. The correct name is among them
  // because its file was removed just above.
  for (const char* path :
       {"/composed/../outside.mp3", "/composed/..%2Foutside.mp3", "/composed/123.mp3", "/composed/secret.mp3",
        "/composed/1000000000017.mp3", "/composed/1000000000018.mp3", "/composed/01000000000017.mp3",
        "/composed/1000000000017.mp3.part", "/composed/", "/composed/manifest.json",
        "/composed//1000000000017.mp3"}) {
    const shell::SchemeAnswer answer = host.answer_scheme_request("calmeria://localhost/", path, "");
    // The request still counts as answered, with a 404 of its own.
    ASSERT_TRUE(answer.found) << path;
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_TRUE(answer.response->body() == "not found") << path;
  }
  // Put back so that the missing folder setting is the one possible cause of the 404 below.
  calmeria::testing::write_file(dir / "1000000000017.mp3", bytes);
  const shell::PageHost without_folder({.assets = &no_assets});
  EXPECT_EQ(
      without_folder.answer_scheme_request("calmeria://localhost/", "/composed/1000000000017.mp3", "").status,
      404);
  // This file lies beside the scratch folder and not in it, so it is removed by hand.
  fs::remove(dir.path().parent_path() / "outside.mp3");
}

TEST(ComposedFiles, ThePolicyLetsThePageFetchAndPlayItsOwnOrigin) {
  const std::string policy = policy::content_security_policy({}, {});
  // Playing a composed file falls under media-src and fetching it under connect-src; both must
  // admit the page's own origin.
  EXPECT_NE(policy.find("media-src 'self' blob:"), std::string::npos) << policy;
  EXPECT_NE(policy.find("connect-src 'self'"), std::string::npos) << policy;
}

}  // namespace
}  // namespace calmeria::composed
