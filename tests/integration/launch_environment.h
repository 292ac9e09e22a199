#pragma once

#include <gio/gio.h>

#include <map>
#include <string>

namespace calmeria::testing {

// The environment an application opened through `launch` would get, as name → value.
inline std::map<std::string, std::string> environment_of(GAppLaunchContext* launch) {
  std::map<std::string, std::string> variables;
  gchar** entries = g_app_launch_context_get_environment(launch);
  for (gchar** entry = entries; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  g_strfreev(entries);
  return variables;
}

}  // namespace calmeria::testing
