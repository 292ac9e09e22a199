// The names the page uses (web/bridge/hostCalls.ts) against the host's vocabulary, and the vocabulary against
// what the host really registers on its bridge.

#include "core/host_vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/updater_service.h"
#include "fake_shell.h"
#include "platform/autostart_registration.h"
#include "scratch_dir.h"
#include "shell/host_ui.h"
#include "shell/page_services.h"

namespace calmeria::core {
namespace {

using Names = std::set<std::string, std::less<>>;

// Copies the views into a sorted set of strings, so order and repeats in the host's lists do not
// matter in the comparison.
template <std::size_t N>
Names names_of(const std::array<std::string_view, N>& list) {
  return Names(list.begin(), list.end());
}

// The quoted values of `export const <object> = { key: 'value', ... }` in TypeScript source.
Names object_values(const std::string& source, const std::string& object) {
  // `object` goes into the pattern as it is, so it must be a plain identifier. The body ends at
  // the first closing brace, so the object has to be flat.
  const std::regex block("export const " + object + R"(\s*=\s*\{([^}]*)\})");
  std::smatch found;
  if (!std::regex_search(source, found, block)) return {};
  // A named copy, because the iterators below point into it and it must outlive the loop.
  const std::string body = found[1];
  // Matches a bare word as key, a colon and a value in single or double quotes; only the text
  // between the quotes is captured.
  const std::regex entry(R"(\w+\s*:\s*['"]([^'"]+)['"])");
  Names values;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it) {
    values.insert((*it)[1]);
  }
  return values;
}

// Holds a reference, so the set must live until the call to differences() is over. A temporary
// written in the call itself does.
struct Side {
  const char* name;
  const Names& names;
};

// A table of the names that only one side knows, for the failure message; empty when they agree. With
// `left_may_have_fewer`, names only the right side knows are not differences.
std::string differences(Side left, Side right, bool left_may_have_fewer) {
  // The sets are sorted, so the table always comes out in the same order, left side first, and
  // tests can compare it as text.
  std::ostringstream table;
  for (const std::string& name : left.names) {
    if (!right.names.contains(name)) table << "  " << name << " | only in " << left.name << '\n';
  }
  if (!left_may_have_fewer) {
    for (const std::string& name : right.names) {
      if (!left.names.contains(name)) table << "  " << name << " | only in " << right.name << '\n';
    }
  }
  return table.str();
}

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string read_text(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HostVocabulary, ThePageUsesTheHostsNamesExactly) {
  const std::string source = read_text(CALMERIA_WEB_HOST_CALLS);
  ASSERT_FALSE(source.empty()) << "cannot read " << CALMERIA_WEB_HOST_CALLS;

  struct Case {
    const char* object;
    Names host;
    // The page need not call every command or service; every event the host sends must have a listener.
    bool page_may_use_fewer;
  };
  const Case cases[] = {
      {"HOST_COMMANDS", names_of(kHostCommands), true},
      {"HOST_SERVICES", names_of(kServiceOperations), true},
      {"HOST_EVENTS", names_of(kHostEvents), false},
  };
  for (const Case& c : cases) {
    const Names page = object_values(source, c.object);
    // Without this check a renamed or missing object would go unnoticed where the page may use
    // fewer names, since an empty set has no name the host lacks.
    EXPECT_FALSE(page.empty()) << c.object << " not found in " << CALMERIA_WEB_HOST_CALLS;
    const std::string table = differences({"hostCalls.ts", page}, {"the host", c.host}, c.page_may_use_fewer);
    EXPECT_TRUE(table.empty()) << c.object << " and the host's names differ:\n" << table;
  }
}

// The source mixes both quote styles and adds a second object, whose value must not leak into the
// result for HOST_EVENTS.
TEST(HostVocabulary, TheParserReadsEveryKindOfEntry) {
  const std::string source = R"(
export const HOST_EVENTS = {
  one: 'area:one',
  two: "two-words",
} as const;
export const OTHER = { three: 'three' };
)";
  EXPECT_EQ(object_values(source, "HOST_EVENTS"), (Names{"area:one", "two-words"}));
  EXPECT_EQ(object_values(source, "MISSING"), Names{});
  const Names page{"a", "b"};
  const Names host{"b", "c"};
  // "a" is only on the left, "c" only on the right, and "b" is shared and so left out. With the
  // flag set, the line for "c" goes away.
  EXPECT_EQ(differences({"page", page}, {"host", host}, false), "  a | only in page\n  c | only in host\n");
  EXPECT_EQ(differences({"page", page}, {"host", host}, true), "  a | only in page\n");
  EXPECT_EQ(differences({"page", Names{"b"}}, {"host", host}, true), "");
}

// Exists only so that the autostart service can be registered; the test calls none of its methods.
struct NeverEnabled final : platform::AutostartRegistration {
  bool is_enabled() override { return false; }
  std::optional<std::string> enable() override { return "no"; }
  std::optional<std::string> disable() override { return "no"; }
};

// Every command and service the host registers is in the vocabulary, and the vocabulary names nothing the
// host does not register.
TEST(HostVocabulary, TheHostRegistersEveryNameOfTheVocabulary) {
  calmeria::testing::ScratchDir dir;
  calmeria::testing::FakeShell shell;
  // Taken before anything is registered, so that calls the bridge brings along itself can be left
  // out of the comparison later.
  const std::vector<std::string> bridge_calls = shell.bridge().call_names();
  const Names bridge_own(bridge_calls.begin(), bridge_calls.end());

  NeverEnabled autostart;
  shell::WindowStateKeeper keeper(dir / "window-state.json", DebouncerFactory());
  // Answers every fetch with an error text, so the updater has no need of a network.
  auto updater = std::make_shared<updates::UpdaterService>(updates::UpdaterConfig{}, [](const std::string&) {
    return platform::FetchResult(std::string("offline"));
  });
  // Only the names of the calls are read in this test and no handler is run, so empty options and
  // callbacks are enough here and below. A new service must be registered in this list too, or its
  // names show up as known only to host_vocabulary.h.
  shell::register_host_commands(shell, {});
  shell::register_logging_service(shell, std::make_shared<Logger>(Logger::Options{.to_stdout = false}));
  shell::register_settings_store_service(shell, [] { return nullptr; });
  shell::register_autostart_service(shell, autostart);
  shell::register_window_state_service(shell, keeper);
  shell::register_link_opener_service(shell, {});
  shell::register_notification_service(shell);
  shell::register_os_info_service(shell, {});
  shell::register_updater_service(shell, updater);
  shell::register_process_service(shell, [] {});
  shell::register_composer_service(
      shell, std::make_shared<composed::ComposedCatalogue>(
                 std::make_unique<composed::ComposedLibrary>(
                     composed::ComposedLibrary::Options{.dir = dir / "composed", .plan = {}, .log = {}}),
                 composed::ComposedCatalogue::Options{}));

  Names registered;
  for (const std::string& name : shell.bridge().call_names()) {
    if (!bridge_own.contains(name)) registered.insert(name);
  }
  Names vocabulary = names_of(kHostCommands);
  // Adds the service names to the commands, since both kinds are registered as calls on the same
  // bridge.
  vocabulary.merge(names_of(kServiceOperations));
  EXPECT_FALSE(registered.empty());
  // With `false` both directions count: a call missing from the vocabulary fails the test, and so
  // does a name that nothing registers.
  EXPECT_EQ(differences({"the registered calls", registered}, {"host_vocabulary.h", vocabulary}, false), "");
}

}  // namespace
}  // namespace calmeria::core
