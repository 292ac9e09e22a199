#pragma once

// The tray indicator (Ayatana AppIndicator): the application's icon with the host's menu.

#include <libayatana-appindicator/app-indicator.h>

#include <string>

#include "shell/shell.h"

namespace calmeria::shell::gtk {

class Tray {
 public:
  Tray() = default;
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Shows the icon with `config`'s menu; false when the icon cannot be made. The icon is also set as the
  // default icon of every window. `app_id` names the indicator and the cache folder its icon file goes to.
  bool create(const std::string& app_id, TrayConfig config);
  const TrayConfig& config() const { return config_; }

 private:
  static void on_item(GtkMenuItem* item, gpointer data);

  AppIndicator* indicator_ = nullptr;
  TrayConfig config_;
};

}  // namespace calmeria::shell::gtk
