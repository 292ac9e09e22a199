#include "shell/gtk/screens.h"

#include <gtk/gtk.h>

namespace calmeria::shell::gtk {

std::vector<core::ScreenArea> screen_areas() {
  std::vector<core::ScreenArea> areas;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return areas;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &area);
    areas.push_back({area.x, area.y, area.width, area.height});
  }
  return areas;
}

}  // namespace calmeria::shell::gtk
