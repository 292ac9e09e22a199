/*
 * Checks that the switch turning off WebKit's script JIT is set in this process's environment but
 * withheld from applications it opens, and that a value already present wins.
 */
#include "shell/gtk/script_jit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "launch_environment.h"

namespace calmeria::shell::gtk {
namespace {

using calmeria::testing::environment_of;

TEST(ScriptJit, IsTurnedOffForWebKitAndLeftOutOfOpenedApplications) {
  // Cleared first, because a value inherited from the caller would be kept, as the next test
  // shows.
  g_unsetenv("JSC_useJIT");

  run_page_scripts_without_jit();

  EXPECT_STREQ(g_getenv("JSC_useJIT"), "0");
  GAppLaunchContext* launch = g_app_launch_context_new();
  leave_out_of(launch);
  const auto opened_with = environment_of(launch);
  g_object_unref(launch);
  EXPECT_FALSE(opened_with.contains("JSC_useJIT")) << "a browser opened for a link would run without its JIT";
  EXPECT_TRUE(opened_with.contains("PATH")) << "the rest of the environment is handed on";
}

TEST(ScriptJit, TheUsersOwnChoiceIsKept) {
  g_setenv("JSC_useJIT", "1", TRUE);

  run_page_scripts_without_jit();

  EXPECT_STREQ(g_getenv("JSC_useJIT"), "1");
}

}  // namespace
}  // namespace calmeria::shell::gtk
