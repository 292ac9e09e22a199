/*
 * Builds the tray indicator: the application icon is saved as a PNG, the configured entries become
 * a GTK menu, and both are handed to AppIndicator. A chosen item comes back through on_item, which
 * passes its id to the configuration's on_menu.
 */
#include "shell/gtk/tray.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <system_error>

#include "build_config.h"
#include "shell/gtk/app_icon.h"

namespace calmeria::shell::gtk {
namespace {

constexpr int kTrayIconSize = 32;

}  // namespace

Tray::~Tray() {
  if (indicator_ != nullptr) g_object_unref(indicator_);
}

bool Tray::create(const std::string& app_id, TrayConfig config) {
  GdkPixbuf* icon = create_app_icon(kTrayIconSize);
  if (icon == nullptr) return false;
  gtk_window_set_default_icon(icon);
  // AppIndicator takes icons by file: write ours where the indicator host can read it.
  const std::filesystem::path icon_dir = std::filesystem::path(g_get_user_cache_dir()) / app_id;
  // Errors are ignored here because a missing folder makes the save below fail, and create then
  // returns false.
  std::error_code ignored;
  std::filesystem::create_directories(icon_dir, ignored);
  const std::string icon_path = (icon_dir / "tray-icon-32.png").string();
  const bool saved = gdk_pixbuf_save(icon, icon_path.c_str(), "png", nullptr, nullptr);
  g_object_unref(icon);
  if (!saved) return false;

  // Stored before the items are connected, since on_item reads on_menu from it.
  config_ = std::move(config);
  GtkWidget* menu = gtk_menu_new();
  for (const TrayMenuEntry& entry : config_.menu) {
    // An entry with an empty id becomes a separator and gets no handler.
    if (entry.id.empty()) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      continue;
    }
    GtkWidget* item = gtk_menu_item_new_with_label(std::string(entry.label).c_str());
    // The item owns this copy of the id and frees it with g_free when it goes.
    g_object_set_data_full(G_OBJECT(item), "calmeria-id", g_strdup(std::string(entry.id).c_str()), g_free);
    // The handler keeps a plain pointer, so this Tray must outlive the menu's items.
    g_signal_connect(item, "activate", G_CALLBACK(&Tray::on_item), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);

  indicator_ =
      app_indicator_new(app_id.c_str(), icon_path.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  app_indicator_set_icon_full(indicator_, icon_path.c_str(), build::kProductName);
  app_indicator_set_menu(indicator_, GTK_MENU(menu));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return true;
}

void Tray::on_item(GtkMenuItem* item, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "calmeria-id"));
  if (id != nullptr && self->config_.on_menu) self->config_.on_menu(id);
}

}  // namespace calmeria::shell::gtk
