#include "shell/gtk/software_rendering.h"

#include <array>

namespace calmeria::shell::gtk {
namespace {

constexpr std::array kSettings{
    // GDK lists the display's GL visuals when it opens it, loading the GL driver.
    EnvironmentSetting{"GDK_GL", "disable"},
    // WebKit's UI process opens an EGL display when it launches the web process: to check what the
    // DMA-BUF renderer needs (unused with compositing off) and to find the GPU's render node (there is
    // none: "/dev/null" names no device, so it is not searched for).
    EnvironmentSetting{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
    EnvironmentSetting{"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"},
};

}  // namespace

void avoid_opengl_without_gpu() { set_own_environment(kSettings); }

}  // namespace calmeria::shell::gtk
