/*
 * Decides whether a page may make a named host call. A static table pairs a window and a service
 * with the operations open to them, and the check reads whatever table its caller hands it. Names
 * without a dot bypass the table and depend on the window alone; dotted names are refused unless a
 * row lists them.
 */
#include "shell/permissions.h"

#include <algorithm>

namespace calmeria::shell {

std::span<const PagePermission> page_permissions() {
  // Built on the first call and kept until the process ends, so the returned span stays valid for
  // callers that hold on to it.
  static const std::vector<PagePermission> kTable = {
      {kMainWindowLabel,
       "app",
       {"name", "version", "identifier", "bundle_type", "shell_version", "supports_multiple_windows",
        "register_listener", "remove_listener"}},
      {kMainWindowLabel, "event", {"emit", "emit_to", "listen", "unlisten"}},
      {kMainWindowLabel,
       "window",
       {"inner_size",
        "outer_size",
        "inner_position",
        "outer_position",
        "current_monitor",
        "primary_monitor",
        "available_monitors",
        "monitor_from_point",
        "is_fullscreen",
        "is_minimized",
        "is_maximized",
        "is_focused",
        "is_decorated",
        "is_resizable",
        "is_maximizable",
        "is_minimizable",
        "is_closable",
        "is_visible",
        "is_enabled",
        "is_always_on_top",
        "theme",
        "title",
        "scale_factor",
        "cursor_position",
        "show",
        "hide",
        "close",
        "minimize",
        "maximize",
        "unmaximize",
        "toggle_maximize",
        "set_focus",
        "start_dragging"}},
      {kMainWindowLabel, "webview", {"list", "position", "size", "print", "toggle_devtools"}},
      {kMainWindowLabel, "menu", {kEveryOperation}},
      {kMainWindowLabel, "tray", {kEveryOperation}},
      {kMainWindowLabel, "image", {kEveryOperation}},
      {kMainWindowLabel, "path", {kEveryOperation}},
      {kMainWindowLabel, "resources", {kEveryOperation}},
      {kMainWindowLabel, "autostart", {"is_enabled", "enable", "disable"}},
      {kMainWindowLabel,
       "store",
       {"load", "get_store", "set", "get", "has", "delete", "clear", "reset", "keys", "values", "entries",
        "length", "reload", "save"}},
      {kMainWindowLabel, "notification", {kEveryOperation}},
      {kMainWindowLabel, "os", {"platform", "version", "arch", "locale"}},
      {kMainWindowLabel, "updater", {"check", "download", "install", "download_and_install"}},
      {kMainWindowLabel, "window_state", {"save", "restore", "filename"}},
      {kMainWindowLabel, "process", {"exit", "restart"}},
      {kMainWindowLabel, "log", {"write"}},
      {kMainWindowLabel, "composer", {"list", "set_enabled", "set_cap", "keep", "played", "remove_all"}},
      // The opener checks its own scope (HTTPS on the maker's sites, mailto:) on every call.
      {kMainWindowLabel, "opener", {"open_url"}},
  };
  return kTable;
}

bool is_call_permitted(std::span<const PagePermission> table, std::string_view window_label,
                       std::string_view name) {
  const std::size_t dot = name.find('.');
  // No row is looked up here: any non-empty dotless name passes for the main window, whether or
  // not such a command exists, and fails for every other window.
  if (dot == std::string_view::npos) return window_label == kMainWindowLabel && !name.empty();
  const std::string_view service = name.substr(0, dot);
  const std::string_view operation = name.substr(dot + 1);
  // Splitting at the first dot turns `window.show` into `window` and `show`. `menu.` must stop
  // here, since a `*` row would otherwise accept its empty operation; `a.b.c` leaves `b.c` and is
  // refused too.
  if (operation.empty() || operation.find('.') != std::string_view::npos) return false;
  return std::any_of(table.begin(), table.end(), [&](const PagePermission& row) {
    if (row.window_label != window_label || row.service != service) return false;
    // Names match whole and case-sensitively: `get` does not admit `get_store`, and an entry such
    // as `get_*` would match only itself. An empty list admits nothing.
    return std::any_of(row.operations.begin(), row.operations.end(), [&](std::string_view allowed) {
      return allowed == kEveryOperation || allowed == operation;
    });
  });
}

}  // namespace calmeria::shell
