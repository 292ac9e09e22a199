#pragma once

#include <gio/gio.h>

#include <span>

// Variables the host sets in its own environment for WebKit's web and network processes, which inherit
// it when the host starts them. They tune WebKit for this one page, so the applications the host opens
// for a link never get them.
namespace calmeria::shell::gtk {

struct EnvironmentSetting {
  const char* name;
  const char* value;
};

// Sets each variable of `settings`, before GTK and WebKit start. A variable the user set to another
// value is kept as it is; one that already holds this value counts as the host's own (a restart,
// process.restart, inherits what the host set).
void set_own_environment(std::span<const EnvironmentSetting> settings);

// Keeps every variable set_own_environment() set out of the environment of an application the host opens.
void leave_out_of(GAppLaunchContext* launch);

}  // namespace calmeria::shell::gtk
