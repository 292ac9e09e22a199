/*
 * Checks what the page can reach in the host: settings stores opened by file name, and log records
 * sent as JSON. A store is loaded by name for a numeric id, and that id is then looked up to get
 * the store itself. Refusals in both areas come back as the string alternative of a variant, so
 * the tests check the alternative before reading the value.
 */
#include <gtest/gtest.h>

#include "core/page_log.h"
#include "core/page_stores.h"
#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;

// With no delay set nothing is saved in the background, so the files change only when a test calls
// save().
SettingsStore::Options no_auto_save() { return {.auto_save_delay = std::nullopt}; }

TEST(PageStores, SettingsJsonIsTheHostsOwnStore) {
  ScratchDir dir;
  SettingsStore host(dir / "settings.json", no_auto_save());
  PageStores stores(dir.path(), host);

  auto rid = stores.load("settings.json");
  ASSERT_TRUE(std::holds_alternative<int>(rid));
  EXPECT_EQ(stores.load("settings.json"), rid) << "opening again gives the same store";
  SettingsStore* page = stores.find(std::get<int>(rid));
  // Compares addresses, not contents: two stores over the same file could each overwrite what the
  // other had saved.
  ASSERT_EQ(page, &host);

  // Set through the page's pointer and read through the host's, before any save, so the value must
  // be shared in memory.
  page->set("autostart_enabled", false);
  EXPECT_EQ(host.get("autostart_enabled"), nlohmann::json(false));
  ASSERT_TRUE(page->save());
  EXPECT_EQ(nlohmann::json::parse(read_file(dir / "settings.json")),
            nlohmann::json({{"autostart_enabled", false}}));
}

TEST(PageStores, OtherNamesGetTheirOwnFileInTheDataDirectory) {
  ScratchDir dir;
  SettingsStore host(dir / "settings.json", no_auto_save());
  PageStores stores(dir.path(), host);
  auto rid = stores.load("other.json");
  ASSERT_TRUE(std::holds_alternative<int>(rid));
  SettingsStore* other = stores.find(std::get<int>(rid));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, &host);
  other->set("k", 1);
  ASSERT_TRUE(other->save());
  EXPECT_TRUE(std::filesystem::exists(dir / "other.json"));
  // The value set in the other store must not show up in the host's settings.
  EXPECT_FALSE(host.has("k"));
  // An id that was never handed out gives null, so callers have to check before using the result.
  EXPECT_EQ(stores.find(999), nullptr);
}

TEST(PageStores, PathsOutsideTheDataDirectoryAreRefused) {
  ScratchDir dir;
  SettingsStore host(dir / "settings.json", no_auto_save());
  PageStores stores(dir.path(), host);
  // A name must be a plain file name ending in ".json" with something before it. Separators of
  // either kind, a leading dot, blanks and other extensions are refused, even when the path would
  // stay inside the directory, as "sub/settings.json" would.
  for (const char* path : {"../settings.json", "/etc/passwd.json", "sub/settings.json", ".hidden.json",
                           "settings.txt", ".json", "", "a b.json", "..\\x.json"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(stores.load(path))) << path;
  }
}

TEST(PageLog, RecordsKeepToOneLineAtAKnownLevel) {
  struct Case {
    nlohmann::json args;
    // No value means the record must be refused; the message is then not compared.
    std::optional<LogLevel> level;
    std::string message;
  };
  // Levels come as names or numbers: 1 gives info and 4 a warning, while 9 and "loud" are refused.
  // A missing level means info, but a missing or non-text message is an error. Each line break
  // becomes a space, so "a\n[2026]..." stays one line and can't pass for a separate log entry.
  for (const Case& c : {
           Case{{{"level", "info"}, {"message", "bonjour"}}, LogLevel::kInfo, "bonjour"},
           Case{{{"level", 1}, {"message", "trace"}}, LogLevel::kInfo, "trace"},
           Case{{{"level", 4}, {"message", "w"}}, LogLevel::kWarning, "w"},
           Case{{{"level", "error"}, {"message", "a\n[2026][app_lib][ERROR] forged\r"}},
                LogLevel::kError,
                "a [2026][app_lib][ERROR] forged "},
           Case{{{"message", "no level"}}, LogLevel::kInfo, "no level"},
           Case{{{"level", "loud"}, {"message", "x"}}, std::nullopt, ""},
           Case{{{"level", 9}, {"message", "x"}}, std::nullopt, ""},
           Case{{{"level", "info"}}, std::nullopt, ""},
           Case{{{"level", "info"}, {"message", 3}}, std::nullopt, ""},
           Case{nlohmann::json::array(), std::nullopt, ""},
       }) {
    auto record = page_log_record(c.args);
    if (!c.level) {
      EXPECT_TRUE(std::holds_alternative<std::string>(record)) << c.args;
      continue;
    }
    // Has to stop the test on failure, since std::get throws when the variant holds the other
    // alternative.
    ASSERT_TRUE(std::holds_alternative<PageLogRecord>(record)) << c.args;
    EXPECT_EQ(std::get<PageLogRecord>(record).level, *c.level) << c.args;
    EXPECT_EQ(std::get<PageLogRecord>(record).message, c.message) << c.args;
  }
}

}  // namespace
}  // namespace calmeria::core
