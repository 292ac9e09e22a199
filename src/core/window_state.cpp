/*
 * Reads and writes the saved window states as JSON and fits a saved state to the screens present
 * now. Loading is lenient: unusable text or entries are dropped without an error, whereas saving
 * reports its failures. Parsing bounds the numbers, and fit_to_screens relies on that when it adds
 * positions and sizes. The functions keep no state of their own.
 */
#include "core/window_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/file_io.h"
#include "platform/replace_file.h"

namespace calmeria::core {
namespace {

// How much of the window's top strip must lie on a screen to keep a saved position.
constexpr int kVisibleStripWidth = 100;
constexpr int kVisibleStripHeight = 40;

std::optional<int> integer(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  // Read as a wide type so that the range is tested before narrowing to int. The limit keeps a
  // saved position plus a saved size within 2,000,000, far from overflow. A number written as
  // 120.0 is not an integer to the JSON library and is refused.
  auto value = it->get<long long>();
  if (value < -1'000'000 || value > 1'000'000) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> boolean(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<WindowState> parse_entry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto x = integer(entry, "x"), y = integer(entry, "y");
  auto width = integer(entry, "width"), height = integer(entry, "height");
  auto maximized = boolean(entry, "maximized"), visible = boolean(entry, "visible");
  auto decorated = boolean(entry, "decorated"), fullscreen = boolean(entry, "fullscreen");
  if (!x || !y || !width || !height || !maximized || !visible || !decorated || !fullscreen)
    return std::nullopt;
  // Positions may be negative, as on a screen left of the primary one, but a size must be
  // positive.
  if (*width <= 0 || *height <= 0) return std::nullopt;
  // Filled by position: the order must match WindowState's fields, since two swapped ints or bools
  // would still compile.
  return WindowState{*x, *y, *width, *height, *maximized, *visible, *decorated, *fullscreen};
}

// The length two ranges share: zero when they only touch, negative when there is a gap. A window
// at 1800 of width 1280 and a screen at 0 of width 1920 give min(3080, 1920) - max(1800, 0) = 120.
int overlap(int start_a, int length_a, int start_b, int length_b) {
  return std::min(start_a + length_a, start_b + length_b) - std::max(start_a, start_b);
}

}  // namespace

std::filesystem::path window_state_path(const std::filesystem::path& config_dir) {
  return config_dir / std::string(kWindowStateFileName);
}

WindowStates parse_window_states(std::string_view json) {
  WindowStates states;
  // Without exceptions, malformed text gives a discarded value, which is not an object and so ends
  // in the empty result below.
  nlohmann::json document = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return states;
  for (const auto& [label, entry] : document.items()) {
    // Each entry is judged alone, so a bad one does not cost the other windows their state.
    if (std::optional<WindowState> state = parse_entry(entry)) states.emplace(label, *state);
  }
  return states;
}

std::string serialize_window_states(const WindowStates& states) {
  // Made an object explicitly, so that no windows gives {} and not null.
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [label, state] : states) {
    document[label] = {{"x", state.x},
                       {"y", state.y},
                       {"width", state.width},
                       {"height", state.height},
                       {"maximized", state.maximized},
                       {"visible", state.visible},
                       {"decorated", state.decorated},
                       {"fullscreen", state.fullscreen}};
  }
  return document.dump(2) + "\n";
}

WindowStates load_window_states(const std::filesystem::path& file) {
  std::optional<std::string> text = platform::read_file(file);
  return text ? parse_window_states(*text) : WindowStates{};
}

std::optional<std::string> save_window_states(const std::filesystem::path& file, const WindowStates& states) {
  std::error_code error;
  // A directory that exists already is not an error here.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  return platform::replace_file_atomically(file, serialize_window_states(states));
}

Placement fit_to_screens(const WindowState& saved, const std::vector<ScreenArea>& screens, int min_width,
                         int min_height) {
  Placement placement{saved, false};
  // Raised to the minimum first, so that the screen test below measures the window at the size it
  // would have.
  placement.state.width = std::max(saved.width, min_width);
  placement.state.height = std::max(saved.height, min_height);
  // The screen the window opens on: the one that holds its title area, else the first (the primary),
  // where the window is centred.
  const ScreenArea* target = screens.empty() ? nullptr : &screens.front();
  for (const ScreenArea& screen : screens) {
    // A window smaller than the strip needs only its own size on the screen.
    int strip_height = std::min(kVisibleStripHeight, placement.state.height);
    int strip_width = std::min(kVisibleStripWidth, placement.state.width);
    // Across, 100 pixels anywhere along the window are enough: on a screen 1920 wide at 0, a
    // window 1280 wide is kept at x 1800 (120 visible) but not at 1850 (70). Down, the overlap
    // must equal the whole strip, so a y just above the screen's top already fails.
    if (overlap(saved.x, placement.state.width, screen.x, screen.width) >= strip_width &&
        overlap(saved.y, strip_height, screen.y, screen.height) >= strip_height) {
      placement.use_position = true;
      target = &screen;
      // The first match wins, so a window across two screens belongs to the one listed earlier.
      break;
    }
  }
  // With no screens known, the result is the raised size without a position.
  if (target == nullptr) return placement;

  // No larger than that screen (the minimum size still wins on a screen smaller than it), and, where the
  // saved position is kept, moved back onto the screen as far as the size needs.
  placement.state.width = std::max(std::min(placement.state.width, target->width), min_width);
  placement.state.height = std::max(std::min(placement.state.height, target->height), min_height);
  // Otherwise x and y still hold the saved values, and the caller must go by `use_position`.
  if (placement.use_position) {
    // The inner min pulls the right edge in, the outer max then holds the left edge: x 1800 with
    // width 1280 on a 1920 screen at 0 becomes min(1800, 640) = 640. The max comes last so that a
    // window wider than its screen starts at the screen's left edge.
    placement.state.x =
        std::max(std::min(saved.x, target->x + target->width - placement.state.width), target->x);
    // Likewise, a window too tall for the screen overhangs at the bottom, which keeps its title
    // area in view.
    placement.state.y =
        std::max(std::min(saved.y, target->y + target->height - placement.state.height), target->y);
  }
  return placement;
}

}  // namespace calmeria::core
