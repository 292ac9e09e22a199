#pragma once

#include "shell/gtk/own_environment.h"

// The page's scripts run in JavaScriptCore's interpreter, without its JIT compilers. The player's page
// is light (a few views, timers polling two decks): the JIT's tiers, the code they write and the
// compilers' own working memory held about a quarter of the web process's anonymous memory while music
// played, for no measurable gain in CPU while playing or at start-up. It also leaves the web process
// without memory that is both writable and executable.
namespace calmeria::shell::gtk {

// Sets JSC_useJIT=0 for WebKit's processes (they inherit it), before WebKit starts, unless the user set
// JSC_useJIT to another value. Applications the host opens do not get it (leave_out_of).
void run_page_scripts_without_jit();

}  // namespace calmeria::shell::gtk
