#include "shell/gtk/own_environment.h"

#include <vector>

namespace calmeria::shell::gtk {
namespace {

// The names this process set itself; written before GTK starts, read on the main thread.
std::vector<const char*>& set_here() {
  static std::vector<const char*> names;
  return names;
}

}  // namespace

void set_own_environment(std::span<const EnvironmentSetting> settings) {
  for (const EnvironmentSetting& setting : settings) {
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
