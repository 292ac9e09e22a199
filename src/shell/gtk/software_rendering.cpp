#include "shell/gtk/software_rendering.h"

#include <array>
#include <string_view>
#include <vector>

namespace calmeria::shell::gtk {
namespace {

struct Setting {
  const char* name;
  const char* value;
};

constexpr std::array kSettings{
    // GDK lists the display's GL visuals when it opens it, loading the GL driver.
    Setting{"GDK_GL", "disable"},
    // WebKit's UI process opens an EGL display when it launches the web process: to check what the
    // DMA-BUF renderer needs (unused with compositing off) and to find the GPU's render node (there is
    // none: "/dev/null" names no device, so it is not searched for).
    Setting{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
    Setting{"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"},
};

// The names this process set itself; written once before GTK starts, read on the main thread.
std::vector<const char*>& set_here() {
  static std::vector<const char*> names;
  return names;
}

}  // namespace

void avoid_opengl_without_gpu() {
  for (const Setting& setting : kSettings) {
    // The same value counts as this program's own: a restart (process.restart) inherits what it set.
    const char* current = g_getenv(setting.name);
    if (current != nullptr && g_strcmp0(current, setting.value) != 0) continue;
    g_setenv(setting.name, setting.value, TRUE);
    set_here().push_back(setting.name);
  }
}

void leave_out_of(GAppLaunchContext* launch) {
  for (const char* name : set_here()) g_app_launch_context_unsetenv(launch, name);
}

}  // namespace calmeria::shell::gtk
