#pragma once

// Test builds only (CALMERIA_TEST_HOOKS): a line-based control channel that lets the integration
// tests drive the real executable. Each command is one line; each answer one line, prefixed with
// the command's sequence number:
//   <n> eval <script>   runs <script> as the body of an async function in the page
//                       -> "<n> ok <json>" or "<n> error <message>"
//   <n> tray <id>       the tray menu's handler for <id>          -> "<n> ok null"
//   <n> click           the tray icon's primary-click handler      -> "<n> ok null"
//   <n> close           a close request on the main window         -> "<n> ok null"
//   <n> state           -> "<n> ok {"visible":…,"skipTaskbar":…,"skipPager":…,"width":…,"height":…}"
// The channel is standard input (answers on standard output, where the page's load events are
// reported as "event load-finished <uri>"), and, when the environment names one in
// CALMERIA_TEST_CONTROL_SOCKET, a Unix socket on which each connection is a channel of its own
// (for a host started by WebKitWebDriver, whose standard input is not the test's).
//
// CALMERIA_TEST_PAGE_SCRIPT names a file whose script runs at document start in the application's
// page, after the host's own scripts (a test's recorder of what the page did before it could look).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace calmeria::shell::gtk {

struct TestHookTarget {
  Shell& shell;
  GtkWindow* window;
  WebKitWebView* view;
  std::function<void()> primary_click;
  std::function<void(std::string_view)> menu_choice;
  std::function<bool()> accessory_mode;
};

void install_test_hooks(TestHookTarget target);

// Appends the script named by CALMERIA_TEST_PAGE_SCRIPT, if any, to `page_scripts`.
void add_test_page_script(std::vector<std::string>& page_scripts);

}  // namespace calmeria::shell::gtk
