#pragma once

// Test builds only (CALMERIA_TEST_HOOKS): a line-based control channel on standard input that
// lets the integration tests drive the real executable without WebDriver. Each command is one
// line; each answer one line on standard output, prefixed with the command's sequence number:
//   <n> eval <script>   runs <script> as the body of an async function in the page
//                       -> "<n> ok <json>" or "<n> error <message>"
//   <n> tray <id>       the tray menu's handler for <id>          -> "<n> ok null"
//   <n> click           the tray icon's primary-click handler      -> "<n> ok null"
//   <n> close           a close request on the main window         -> "<n> ok null"
//   <n> state           -> "<n> ok {"visible":…,"skipTaskbar":…,"skipPager":…,"width":…,"height":…}"
// The page's load events are reported as "event load-finished <uri>".

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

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

}  // namespace calmeria::shell::gtk
