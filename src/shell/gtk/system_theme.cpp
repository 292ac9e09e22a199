/*
 * Sets GTK's dark-theme preference from the desktop portal's colour scheme, over the session bus.
 * follow_system_theme subscribes to changes and then asks for the current value; the reply and the
 * signals both reach apply_color_scheme through the main loop. Without a bus or a portal the
 * setting stays as it was.
 */
#include "shell/gtk/system_theme.h"

#include <gtk/gtk.h>

namespace calmeria::shell::gtk {
namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsInterface[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";

// The portal's colour scheme: 0 no preference, 1 dark, 2 light.
void apply_color_scheme(GVariant* value) {
  GVariant* inner = g_variant_ref(value);
  // The reply to Read wraps the number in one more variant than the signal does, so this unwraps
  // down to the innermost value. The inner value is taken before the outer reference is dropped.
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  // A value of another type leaves the setting alone. Only 1 turns dark on: 0 and 2 both give
  // FALSE.
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 g_variant_get_uint32(inner) == 1, nullptr);
  }
  g_variant_unref(inner);
}

void on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                        GVariant* parameters, gpointer) {
  const char* name_space = nullptr;
  const char* key = nullptr;
  GVariant* value = nullptr;
  // The two strings are borrowed from `parameters` and must not be freed; `value` is a new
  // reference, released below.
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  if (g_strcmp0(name_space, kAppearance) == 0 && g_strcmp0(key, kColorScheme) == 0) apply_color_scheme(value);
  g_variant_unref(value);
}

void on_read(GObject* source, GAsyncResult* result, gpointer) {
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  if (reply == nullptr) return;  // no portal: GTK's own theme setting stays in force
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  apply_color_scheme(value);
  g_variant_unref(value);
  g_variant_unref(reply);
}

}  // namespace

void follow_system_theme() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  // Subscribing before reading means a change made between the two steps is not missed.
  g_dbus_connection_signal_subscribe(bus, kPortalName, kSettingsInterface, "SettingChanged", kPortalPath,
                                     nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, nullptr, nullptr);
  g_dbus_connection_call(bus, kPortalName, kPortalPath, kSettingsInterface, "Read",
                         g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, on_read, nullptr);
  // The connection lives for the whole process, like the subscription.
}

}  // namespace calmeria::shell::gtk
