#include "shell/gtk/software_rendering.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "launch_environment.h"

namespace calmeria::shell::gtk {
namespace {

using calmeria::testing::environment_of;

const char* value_of(const char* name) {
  const char* value = g_getenv(name);
  return value != nullptr ? value : "(unset)";
}

TEST(SoftwareRendering, SetsWhatIsMissingKeepsTheUsersChoiceAndLeavesItsOwnOutOfOpenedApplications) {
  g_unsetenv("GDK_GL");                                          // missing: set
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "0", TRUE);         // the user's own choice: kept
  g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null", TRUE);  // this program's value (a restart)

  avoid_opengl_without_gpu();

  EXPECT_STREQ(value_of("GDK_GL"), "disable");
  EXPECT_STREQ(value_of("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  EXPECT_STREQ(value_of("WEBKIT_WEB_RENDER_DEVICE_FILE"), "/dev/null");

  GAppLaunchContext* launch = g_app_launch_context_new();
  leave_out_of(launch);
  const auto opened_with = environment_of(launch);
  g_object_unref(launch);
  EXPECT_FALSE(opened_with.contains("GDK_GL"));
  EXPECT_FALSE(opened_with.contains("WEBKIT_WEB_RENDER_DEVICE_FILE"));
  ASSERT_TRUE(opened_with.contains("WEBKIT_DISABLE_DMABUF_RENDERER"));
  EXPECT_EQ(opened_with.at("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  EXPECT_TRUE(opened_with.contains("PATH")) << "the rest of the environment is handed on";
}

}  // namespace
}  // namespace calmeria::shell::gtk
