// Replies from background threads reach the main thread only while the shell is there.

#include "shell/main_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/updater_service.h"
#include "shell/page_services.h"

namespace calmeria::shell {
namespace {

// A main loop the test turns by hand.
struct ManualLoop {
  std::vector<std::function<void()>> queued;
  void run_all() {
    auto tasks = std::move(queued);
    queued.clear();
    for (auto& task : tasks) task();
  }
};

TEST(MainThreadQueue, RunsWhatIsPostedUntilClosedThenDropsEverything) {
  auto loop = std::make_shared<ManualLoop>();
  MainThreadQueue queue([loop](std::function<void()> task) { loop->queued.push_back(std::move(task)); });
  std::vector<int> ran;
  EXPECT_TRUE(queue.post([&] { ran.push_back(1); }));
  loop->run_all();
  EXPECT_EQ(ran, std::vector<int>{1});

  // Posted before the close, not run yet: dropped when the loop gets to it.
  EXPECT_TRUE(queue.post([&] { ran.push_back(2); }));
  queue.close();
  EXPECT_FALSE(queue.post([&] { ran.push_back(3); }));
  loop->run_all();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(loop->queued.empty());
}

// A shell as the GTK one behaves: it closes its queue when it goes away.
class ClosingShell final : public Shell {
 public:
  explicit ClosingShell(std::shared_ptr<ManualLoop> loop)
      : bridge_(BridgeOptions{.trusted_origins = {"calmeria://localhost"}, .session_token = "tok"},
                [this](std::string_view, const std::string& script) { evaluated.push_back(script); }),
        queue_(std::make_shared<MainThreadQueue>(
            [loop](std::function<void()> task) { loop->queued.push_back(std::move(task)); })) {}
  ~ClosingShell() override { queue_->close(); }

  Window* window(std::string_view) override { return nullptr; }
  Bridge& bridge() override { return bridge_; }
  bool create_tray(TrayConfig) override { return true; }
  void set_accessory_mode() override {}
  void exit(int) override {}
  void restart_page_when_sound_returns(std::string_view) override {}
  void dispatch(std::function<void()> task) override { queue_->post(std::move(task)); }
  std::shared_ptr<MainThreadQueue> main_thread() override { return queue_; }
  void watch_readable(int, std::function<void()>) override {}
  bool open_external(const std::string&) override { return false; }

  std::vector<std::string> evaluated;

 private:
  Bridge bridge_;
  std::shared_ptr<MainThreadQueue> queue_;
};

TEST(UpdaterReplies, AnUpdaterThreadThatEndsAfterTheShellTouchesNothing) {
  auto loop = std::make_shared<ManualLoop>();
  // The updater's background work, held back until the test lets it run.
  std::vector<std::function<void()>> background;
  auto updater = std::make_shared<core::updates::UpdaterService>(
      core::updates::UpdaterConfig{.origin = "https://u.example.test",
                                   .public_key_setting = "",
                                   .current_version = "0.1.0",
                                   .platform = platform::build_target(),
                                   .executable = {}},
      [](const std::string&) -> core::updates::FetchResult { return std::string("offline"); },
      [&background](std::function<void()> task) { background.push_back(std::move(task)); });

  auto shell = std::make_unique<ClosingShell>(loop);
  register_updater_service(*shell, updater);
  const auto call = [&](std::int64_t id, const char* cmd, nlohmann::json args) {
    shell->bridge().on_page_message(
        "main", "calmeria://localhost/",
        nlohmann::json{{"token", "tok"}, {"id", id}, {"cmd", cmd}, {"args", args}}.dump());
  };

  // While the shell is there, the answer reaches the page on the main loop.
  call(1, "updater.check", nlohmann::json::object());
  ASSERT_EQ(background.size(), 1u);
  std::thread(background[0]).join();
  loop->run_all();
  ASSERT_EQ(shell->evaluated.size(), 1u);
  EXPECT_NE(shell->evaluated[0].find("settle(1, false"), std::string::npos) << shell->evaluated[0];

  // The shell goes while two calls are still running: one finishes after, one had already posted its answer.
  call(2, "updater.check", nlohmann::json::object());
  call(3, "updater.download_and_install", {{"version", "0.2.0"}});
  ASSERT_EQ(background.size(), 3u);
  std::thread(background[2]).join();
  ASSERT_EQ(loop->queued.size(), 1u);
  shell.reset();
  std::thread(background[1]).join();
  EXPECT_EQ(loop->queued.size(), 1u) << "an answer was posted after the shell was gone";
  loop->run_all();  // the answer posted before the shell went is dropped, not run
}

}  // namespace
}  // namespace calmeria::shell
