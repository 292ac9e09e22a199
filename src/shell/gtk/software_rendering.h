#pragma once

#include "shell/gtk/own_environment.h"

// Without a GPU, the host's window and page are drawn in software (compositing off). GDK and WebKit's UI
// process would still load Mesa's software OpenGL stack (with LLVM) into the host at start-up, for nothing
// they use: to list the display's GL visuals and to look for a DMA-BUF render device.
namespace calmeria::shell::gtk {

// Sets the environment that keeps OpenGL out of the host process, before GTK opens the display. A
// variable the user set to another value is kept as it is. The web and network processes inherit it;
// applications the host opens do not (leave_out_of).
void avoid_opengl_without_gpu();

}  // namespace calmeria::shell::gtk
