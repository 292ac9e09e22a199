/*
 * Lists each monitor's work area, which excludes panels and docks, for fitting saved windows;
 * without a display the list is empty.
 */
#include "shell/gtk/screens.h"

#include <gtk/gtk.h>

namespace calmeria::shell::gtk {

std::vector<core::ScreenArea> screen_areas() {
  std::vector<core::ScreenArea> areas;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return areas;
  // The primary monitor first: a window without a usable saved position opens there.
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    const core::ScreenArea screen{area.x, area.y, area.width, area.height};
    // Monitors A, B and C with B as primary give B, A, C; if none is primary, GDK's order stays.
    if (monitor == primary) {
      areas.insert(areas.begin(), screen);
    } else {
      areas.push_back(screen);
    }
  }
  return areas;
}

}  // namespace calmeria::shell::gtk
