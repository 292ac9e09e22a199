/*
 * Checks how window states are stored and how a saved state is fitted to the screens present. The
 * file tests send states through saving, loading, serialising and parsing, and expect bad input to
 * yield fewer entries or none instead of an error. The placement tests are tables of cases run
 * through fit_to_screens with a minimum size of 960 by 640. Files are made under a ScratchDir
 * local to each test, so the tests share only the two constant states below.
 */
#include "core/window_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scratch_dir.h"

namespace calmeria::core {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;

// The four flags are the exact opposite of those in kMaximisedBare, so a flag that is dropped and
// falls back to a default shows up in one of the two. The other state also has a negative x, which
// has to survive storage.
const WindowState kMoved{140, 90, 1400, 900, false, true, true, false};
const WindowState kMaximisedBare{-1920, 0, 1000, 700, true, false, false, true};

TEST(WindowStateFile, RoundTripsEveryAspectOfEveryWindow) {
  ScratchDir dir;
  // Nothing in this test creates the config directory, so saving has to cope with a path whose
  // parent the test has not made.
  std::filesystem::path file = window_state_path(dir / "config");
  EXPECT_EQ(file.filename(), ".window-state.json");

  WindowStates states{{"main", kMoved}, {"other", kMaximisedBare}};
  // An empty optional means success. ASSERT stops the test here, as comparing loaded states after
  // a failed save would tell nothing.
  ASSERT_EQ(save_window_states(file, states), std::nullopt);
  EXPECT_EQ(load_window_states(file), states);

  // Saving again replaces the file as a whole.
  ASSERT_EQ(save_window_states(file, {{"main", kMaximisedBare}}), std::nullopt);
  EXPECT_EQ(load_window_states(file), (WindowStates{{"main", kMaximisedBare}}));
}

TEST(WindowStateFile, MissingOrUnreadableFileRestoresNothing) {
  ScratchDir dir;
  EXPECT_TRUE(load_window_states(dir / "absent.json").empty());
  EXPECT_TRUE(load_window_states(dir.path()).empty());  // a directory, not a file

  // Each text breaks at a different depth: no content, no JSON, a root that is not an object, an
  // entry that is not an object, an entry without most of its fields, and an object cut off
  // midway.
  for (const char* text :
       {"", "not json", "[1,2]", "{\"main\": 3}", "{\"main\": {\"x\": 1}}", "{\"main\": {"}) {
    write_file(dir / ".window-state.json", text);
    EXPECT_TRUE(load_window_states(dir / ".window-state.json").empty()) << text;
  }
}

TEST(WindowStateFile, IncompleteOrMistypedEntriesAreSkippedAlone) {
  // Starting from real serializer output gives the entries the true key names. Every bad entry is
  // a copy of the good one with a single defect, so its absence from the result can only come from
  // that defect.
  std::string good = serialize_window_states({{"main", kMoved}});
  nlohmann::json document = nlohmann::json::parse(good);
  document["no_height"] = document["main"];
  document["no_height"].erase("height");
  document["text_flag"] = document["main"];
  document["text_flag"]["maximized"] = "yes";
  document["zero_width"] = document["main"];
  // Zero has the right type but is no usable width, so a type check alone would let it through.
  document["zero_width"]["width"] = 0;
  document["fractional"] = document["main"];
  // 1.5 is a JSON number but not an integer. Accepting any number would silently cut it to 1.
  document["fractional"]["x"] = 1.5;

  // Exact equality covers both sides: the four damaged entries are gone and the sound one is
  // untouched by its neighbours.
  EXPECT_EQ(parse_window_states(document.dump()), (WindowStates{{"main", kMoved}}));
}

TEST(WindowStateFile, UnwritableDirectoryReportsAFailure) {
  ScratchDir dir;
  // A regular file occupying the directory's name blocks the save even for a privileged user, whom
  // read-only permissions might not stop.
  write_file(dir / "config", "a file where the directory should be");
  EXPECT_TRUE(save_window_states(window_state_path(dir / "config"), {{"main", kMoved}}).has_value());
}

TEST(WindowStatePlacement, KeepsPositionsOnAScreenAndRaisesSmallSizes) {
  const std::vector<ScreenArea> one_screen{{0, 0, 1920, 1080}};
  struct Case {
    const char* name;
    WindowState saved;
    std::vector<ScreenArea> screens;
    bool use_position;
    int width, height;
  };
  // On a 1920 by 1080 screen, x 2500 lies past the right edge, y -500 puts the title bar above the
  // top, and x 1880 leaves just 40 pixels visible, so all three lose their position but keep their
  // size. With a second screen spanning -1920 to 0, x -1500 is valid.
  for (const Case& c : {
           Case{"on screen", kMoved, one_screen, true, 1400, 900},
           Case{"too small", {10, 10, 300, 200, false, true, true, false}, one_screen, true, 960, 640},
           Case{"screen unplugged",
                {2500, 100, 1280, 800, false, true, true, false},
                one_screen,
                false,
                1280,
                800},
           Case{"title bar above the screen",
                {100, -500, 1280, 800, false, true, true, false},
                one_screen,
                false,
                1280,
                800},
           Case{"mostly off the right edge",
                {1880, 100, 1280, 800, false, true, true, false},
                one_screen,
                false,
                1280,
                800},
           Case{"second screen to the left",
                {-1500, 100, 1280, 800, false, true, true, false},
                {{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}},
                true,
                1280,
                800},
           Case{"no screen known", kMoved, {}, false, 1400, 900},
       }) {
    // The last two arguments are the minimum width and height, which is why the saved 300 by 200
    // comes back as 960 by 640.
    Placement placement = fit_to_screens(c.saved, c.screens, 960, 640);
    EXPECT_EQ(placement.use_position, c.use_position) << c.name;
    EXPECT_EQ(placement.state.width, c.width) << c.name;
    EXPECT_EQ(placement.state.height, c.height) << c.name;
    EXPECT_EQ(placement.state.maximized, c.saved.maximized) << c.name;
  }
}

TEST(WindowStatePlacement, ASavedWindowLargerThanItsScreenIsFittedToIt) {
  const ScreenArea laptop{0, 0, 1366, 768};
  // Begins where the laptop screen ends, so x 1400 belongs to this screen and x 100 to the laptop.
  const ScreenArea wide{1366, 0, 2560, 1440};
  struct Case {
    const char* name;
    WindowState saved;
    std::vector<ScreenArea> screens;
    bool use_position;
    int x, y, width, height;
  };
  // In the "wider only" case the window would reach 300 + 1500 = 1800 on a 1366 wide screen, so
  // its width becomes 1366 and x moves to 0. Vertically 20 + 700 = 720 fits into 768, so y and
  // height stay as saved.
  for (const Case& c : {
           // Saved on a large screen, which has since been replaced by a small one.
           Case{"larger than the only screen",
                {0, 0, 2400, 1300, false, true, true, false},
                {laptop},
                true,
                0,
                0,
                1366,
                768},
           Case{"wider only, moved back onto it",
                {300, 20, 1500, 700, false, true, true, false},
                {laptop},
                true,
                0,
                20,
                1366,
                700},
           // The position is lost (its screen is gone): the window is centred on the primary screen.
           Case{"position lost, fitted to the primary",
                {5000, 100, 2400, 1300, false, true, true, false},
                {laptop, wide},
                false,
                5000,
                100,
                1366,
                768},
           // Fitted to the screen that holds its title area, not to the primary one.
           Case{"on the larger second screen",
                {1400, 10, 2400, 1300, false, true, true, false},
                {laptop, wide},
                true,
                1400,
                10,
                2400,
                1300},
           Case{"on the smaller primary screen",
                {100, 50, 2400, 1300, false, true, true, false},
                {laptop, wide},
                true,
                0,
                0,
                1366,
                768},
           // The minimum size still wins on a screen smaller than it.
           Case{"screen below the minimum",
                {0, 0, 1200, 900, false, true, true, false},
                {{0, 0, 800, 600}},
                true,
                0,
                0,
                960,
                640},
       }) {
    Placement placement = fit_to_screens(c.saved, c.screens, 960, 640);
    EXPECT_EQ(placement.use_position, c.use_position) << c.name;
    EXPECT_EQ(placement.state.width, c.width) << c.name;
    EXPECT_EQ(placement.state.height, c.height) << c.name;
    // Without a usable position the coordinates carry no meaning for the caller, so the x and y
    // listed in such a case are not compared.
    if (c.use_position) {
      EXPECT_EQ(placement.state.x, c.x) << c.name;
      EXPECT_EQ(placement.state.y, c.y) << c.name;
    }
  }
}

}  // namespace
}  // namespace calmeria::core
