// The host's tray, window decision and commands against a shell that records what it is asked.

#include "shell/host_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_shell.h"

namespace calmeria::shell {
namespace {

using calmeria::testing::FakeShell;
using calmeria::testing::FakeWindow;

// install_tray passes its configuration to FakeShell::create_tray, which keeps it in `shell.tray`;
// the tests read the menu and call its handlers from there.
TEST(Tray, TheMenuHasTheFourEntriesInOrder) {
  FakeShell shell;
  install_tray(shell);
  ASSERT_EQ(shell.tray.menu.size(), 4u);
  EXPECT_EQ(shell.tray.menu[0].id, "play_pause");
  EXPECT_EQ(shell.tray.menu[0].label, "Lecture / Pause");
  // The second entry has an empty id, so it has no name of its own for `on_menu` to receive.
  EXPECT_TRUE(shell.tray.menu[1].id.empty());
  EXPECT_EQ(shell.tray.menu[2].id, "show");
  EXPECT_EQ(shell.tray.menu[2].label, "Afficher Calmeria");
  EXPECT_EQ(shell.tray.menu[3].id, "quit");
  EXPECT_EQ(shell.tray.menu[3].label, "Quitter");
}

TEST(Tray, WithoutAnIconStartUpIsFatal) {
  FakeShell shell;
  // create_tray returns this flag, so the shell reports that no icon could be made.
  shell.has_icon = false;
  EXPECT_THROW(install_tray(shell), FatalStartupError);
}

TEST(Tray, PlayPauseEmitsTheEventWithoutShowingTheWindow) {
  FakeShell shell;
  install_tray(shell);
  // The page has to listen first, because a plain emit without a listener evaluates nothing and
  // the count below would be 0.
  shell.listen(core::kTrayPlayPauseEvent);
  shell.tray.on_menu("play_pause");
  EXPECT_EQ(shell.count_events("tray-play-pause"), 1);
  EXPECT_FALSE(shell.main.visible);
  EXPECT_FALSE(shell.exit_code.has_value());
}

TEST(Tray, ShowShowsAndFocusesQuitExitsWithZeroOthersDoNothing) {
  FakeShell shell;
  install_tray(shell);
  shell.tray.on_menu("show");
  EXPECT_TRUE(shell.main.visible);
  EXPECT_EQ(shell.main.focus_count, 1);
  // An id the menu does not have must be ignored; the check that follows shows it did not fall
  // through to quitting.
  shell.tray.on_menu("unknown");
  EXPECT_FALSE(shell.exit_code.has_value());
  shell.tray.on_menu("quit");
  // FakeShell::exit only records the code, so the test carries on after it.
  EXPECT_EQ(shell.exit_code, 0);
}

// The fake window starts hidden, so three clicks show, hide and show it again.
TEST(Tray, APrimaryClickTogglesTheWindow) {
  FakeShell shell;
  install_tray(shell);
  shell.tray.on_primary_click();
  EXPECT_TRUE(shell.main.visible);
  EXPECT_EQ(shell.main.focus_count, 1);
  shell.tray.on_primary_click();
  EXPECT_FALSE(shell.main.visible);
  shell.tray.on_primary_click();
  EXPECT_TRUE(shell.main.visible);

  // From here window() returns null although the tray was installed while there was a window, so
  // the handlers have to cope with null at the time of the click.
  shell.has_window = false;
  shell.tray.on_primary_click();  // nothing to toggle, nothing breaks
  shell.tray.on_menu("show");
}

TEST(WindowDecision, ANormalLaunchShowsAndFocuses) {
  FakeShell shell;
  apply_window_decision(shell, false);
  EXPECT_TRUE(shell.main.visible);
  EXPECT_EQ(shell.main.focus_count, 1);
  EXPECT_FALSE(shell.accessory);
  // Listening would release a resume event kept by the bridge, so a count of 0 shows that a normal
  // launch never queued one.
  shell.listen(core::kAutoresumeOnBootEvent);
  EXPECT_EQ(shell.count_events("audio:autoresume-on-boot"), 0);
}

TEST(WindowDecision, AnAtLoginLaunchStaysHiddenAndKeepsTheResumeEventForThePage) {
  FakeShell shell;
  apply_window_decision(shell, true);
  EXPECT_FALSE(shell.main.visible);
  EXPECT_TRUE(shell.accessory);
  // The event is already queued at this point but must not be evaluated before the page listens.
  EXPECT_TRUE(shell.evaluated.empty()) << "nobody listens yet";
  shell.listen(core::kAutoresumeOnBootEvent);
  EXPECT_EQ(shell.count_events("audio:autoresume-on-boot"), 1);
}

TEST(WindowDecision, NoWindowOrAWindowThatWillNotShowIsFatal) {
  FakeShell without_window;
  without_window.has_window = false;
  EXPECT_THROW(apply_window_decision(without_window, false), FatalStartupError);
  // A missing window is fatal for an at-login launch too, even though that launch would have left
  // it hidden.
  EXPECT_THROW(apply_window_decision(without_window, true), FatalStartupError);

  FakeShell stubborn;
  // Makes show() return false and leave the window hidden, which a normal launch must not pass
  // over.
  stubborn.main.refuse_show = true;
  EXPECT_THROW(apply_window_decision(stubborn, false), FatalStartupError);
}

TEST(HostCommands, TheHostsCommandsAnswerThePage) {
  FakeShell shell;
  bool cleared = false;
  // The two callbacks stand in for the host's crash bookkeeping; `cleared` is captured by
  // reference to show that the command really runs its callback.
  register_host_commands(shell, {.app_version = "0.1.0",
                                 .is_safe_mode = [] { return true; },
                                 .clear_boot_crashes = [&] { cleared = true; }});
  // FakeShell::call sends each command with id 1 and returns the last script evaluated, which is
  // why each expected answer starts with settle(1.
  EXPECT_EQ(shell.call("get_app_version"), "window.__CALMERIA_BRIDGE__.__host.settle(1, true, \"0.1.0\")");
  EXPECT_EQ(shell.call("is_safe_mode"), "window.__CALMERIA_BRIDGE__.__host.settle(1, true, true)");
  EXPECT_EQ(shell.call("clear_boot_crashes"), "window.__CALMERIA_BRIDGE__.__host.settle(1, true, null)");
  EXPECT_TRUE(cleared);
  EXPECT_EQ(shell.call("restart_when_sound_returns"),
            "window.__CALMERIA_BRIDGE__.__host.settle(1, true, null)");
  // The command takes no argument naming a window; the label recorded is the main window's.
  EXPECT_EQ(shell.sound_restarts, std::vector<std::string>{std::string(kMainWindowLabel)});
  // None of the commands so far may have asked the shell to exit, so the code checked below can
  // only come from `quit_app`.
  EXPECT_FALSE(shell.exit_code.has_value());
  shell.call("quit_app");
  EXPECT_EQ(shell.exit_code, 0);
}

}  // namespace
}  // namespace calmeria::shell
