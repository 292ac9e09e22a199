#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The saved state of the application's windows, `.window-state.json` in the configuration directory:
//
//   {"main": {"x": 120, "y": 80, "width": 1280, "height": 800,
//             "maximized": false, "visible": true, "decorated": true, "fullscreen": false}}
//
// One entry per window label. Sizes and positions are logical pixels; the size is the window's normal
// (not maximised, not full-screen) size, so that leaving those modes gives back the user's size.
namespace calmeria::core {

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

struct WindowState {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
  bool visible = false;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

using WindowStates = std::map<std::string, WindowState>;

std::filesystem::path window_state_path(const std::filesystem::path& config_dir);

// Entries that are incomplete or of the wrong types are left out, so such a window keeps its configured
// settings; text that is not a JSON object gives no entries.
WindowStates parse_window_states(std::string_view json);
std::string serialize_window_states(const WindowStates& states);

// A missing or unreadable file gives no entries.
WindowStates load_window_states(const std::filesystem::path& file);
// Writes atomically, creating the directory if needed. Returns an error message, or nothing.
std::optional<std::string> save_window_states(const std::filesystem::path& file, const WindowStates& states);

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Placement {
  WindowState state;
  bool use_position = false;  // false: leave the window where its configuration puts it (centred)
};

// Makes a saved state safe to apply: the position is kept only when enough of the window's title area
// would lie on one of today's screens (a screen that was unplugged since must not carry the window off);
// the size is fitted to the screen the window opens on (that one, else the first screen, where it is
// centred) and raised to the minimum; a kept position is moved so that the window lies on its screen.
// `screens` are the work areas, the primary screen first.
Placement fit_to_screens(const WindowState& saved, const std::vector<ScreenArea>& screens, int min_width,
                         int min_height);

}  // namespace calmeria::core
