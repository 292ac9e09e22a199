/*
 * Checks which calls a page may make, given a window label and a call name that is either a bare
 * command or a service and an operation joined by a dot. The first test runs the table the
 * application uses through is_call_permitted; the second hands it a two-row table, so row matching
 * is shown apart from the real entries.
 */
#include "shell/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calmeria::shell {
namespace {

TEST(PagePermissions, TheMainPageMayCallCommandsAndListedServicesOnly) {
  struct Case {
    std::string label;
    std::string call;
    bool permitted;
  };
  // The malformed names matter as much as the unknown ones: a dot with nothing after it, nothing
  // before it, or a third part must match no row.
  const std::vector<Case> cases = {
      {"main", "get_app_version", true},
      {"main", "quit_app", true},
      {"main", "event.listen", true},
      {"main", "event.unlisten", true},
      {"main", "autostart.enable", true},
      {"main", "store.set", true},
      {"main", "store.entries", true},
      {"main", "notification.request_permission", true},  // every notification operation
      {"main", "os.locale", true},
      {"main", "updater.download_and_install", true},
      {"main", "window_state.restore", true},
      {"main", "process.restart", true},
      {"main", "log.write", true},
      {"main", "opener.open_url", true},
      {"main", "window.start_dragging", true},
      {"main", "webview.toggle_devtools", true},
      {"main", "window.set_size", false},  // not among the window operations
      {"main", "os.hostname", false},      // not among the OS information
      {"main", "store.destroy_everything", false},
      {"main", "shell.execute", false},  // no such service for the page
      {"main", "fs.read_file", false},
      {"main", "opener.open_path", false},
      {"main", "store.", false},
      {"main", ".set", false},
      {"main", "store.set.extra", false},
      {"main", "", false},
      {"other", "get_app_version", false},  // only the main window's page
      {"other", "store.get", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_call_permitted(page_permissions(), c.label, c.call), c.permitted)
        << c.label << " " << c.call;
  }
}

TEST(PagePermissions, ARowOpensExactlyItsOperations) {
  // The tray row holds the wildcard, so set_icon passes although no row spells it out, while
  // autostart has no row and is refused.
  const std::vector<PagePermission> table = {{"main", "store", {"get"}}, {"main", "tray", {kEveryOperation}}};
  EXPECT_TRUE(is_call_permitted(table, "main", "store.get"));
  EXPECT_FALSE(is_call_permitted(table, "main", "store.set"));
  EXPECT_TRUE(is_call_permitted(table, "main", "tray.set_icon"));
  EXPECT_FALSE(is_call_permitted(table, "main", "autostart.enable"));
}

}  // namespace
}  // namespace calmeria::shell
