#pragma once

// Which host calls a page may make, as data. A call is named either `command` (the host's own
// commands, snake_case, always open to the main window's page) or `service.operation` (a host
// service; open only where a row of the table lists it).

#include <span>
#include <string_view>
#include <vector>

namespace calmeria::shell {

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kEveryOperation = "*";

struct PagePermission {
  std::string_view window_label;
  std::string_view service;
  std::vector<std::string_view> operations;  // or {kEveryOperation}
};

// The table of the application: what the main window's page may call besides the commands.
std::span<const PagePermission> page_permissions();

// True when the page of `window_label` may make the call `name` under `table`. Host commands
// (names without a dot) are open to the main window only.
bool is_call_permitted(std::span<const PagePermission> table, std::string_view window_label,
                       std::string_view name);

}  // namespace calmeria::shell
