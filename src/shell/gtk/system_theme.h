#pragma once

namespace calmeria::shell::gtk {

// Keeps GTK (and so the web view's `prefers-color-scheme`) on the desktop's light or dark
// preference, read from the settings portal when the desktop has one, and follows its changes.
void follow_system_theme();

}  // namespace calmeria::shell::gtk
