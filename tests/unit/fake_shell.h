#pragma once

// A shell without a window system for the host's unit tests: it records what the host asks of it, and passes
// what the page would post straight to the real page bridge.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace calmeria::testing {

using shell::Bridge;
using shell::BridgeOptions;
using shell::Json;
using shell::kMainWindowLabel;
using shell::MainThreadQueue;
using shell::TrayConfig;
using shell::Window;

inline constexpr std::string_view kToken = "feedfacefeedfacefeedfacefeedface";

class FakeWindow final : public Window {
 public:
  const std::string& label() const override { return label_; }
  bool is_visible() const override { return visible; }
  bool show() override {
    if (refuse_show) return false;
    visible = true;
    return true;
  }
  bool hide() override {
    visible = false;
    return true;
  }
  bool focus() override {
    ++focus_count;
    return true;
  }
  core::WindowState state() const override { return {}; }
  void restore_state(const core::WindowState&, bool) override {}
  void on_state_changed(std::function<void()>) override {}

  bool visible = false;
  bool refuse_show = false;
  int focus_count = 0;

 private:
  std::string label_{kMainWindowLabel};
};

class FakeShell final : public shell::Shell {
 public:
  FakeShell()
      : bridge_(
            BridgeOptions{.trusted_origins = {"calmeria://localhost"}, .session_token = std::string(kToken)},
            [this](std::string_view, const std::string& script) { evaluated.push_back(script); }) {}

  Window* window(std::string_view label) override {
    return has_window && label == kMainWindowLabel ? &main : nullptr;
  }
  Bridge& bridge() override { return bridge_; }
  bool create_tray(TrayConfig config) override {
    tray = std::move(config);
    return has_icon;
  }
  void set_accessory_mode() override { accessory = true; }
  void exit(int code) override { exit_code = code; }
  void restart_page_when_sound_returns(std::string_view label) override {
    sound_restarts.emplace_back(label);
  }
  void dispatch(std::function<void()> task) override { task(); }
  std::shared_ptr<MainThreadQueue> main_thread() override { return queue_; }
  // Replaces the queue that runs tasks at once (a test that holds them as a main loop would).
  void set_main_thread(std::shared_ptr<MainThreadQueue> queue) { queue_ = std::move(queue); }
  void watch_readable(int, std::function<void()>) override {}
  bool open_external(const std::string&) override { return false; }

  // The page's answer to a call, as the page script would receive it.
  std::string call(std::string_view command) {
    evaluated.clear();
    bridge_.on_page_message(
        "main", "calmeria://localhost/",
        Json{{"token", kToken}, {"id", 1}, {"cmd", command}, {"args", Json::object()}}.dump());
    return evaluated.empty() ? "" : evaluated.back();
  }
  void listen(std::string_view event) {
    bridge_.on_page_message(
        "main", "calmeria://localhost/",
        Json{{"token", kToken}, {"id", 99}, {"cmd", "event.listen"}, {"args", {{"event", event}, {"id", 1}}}}
            .dump());
  }
  int count_events(std::string_view event) const {
    int count = 0;
    for (const auto& script : evaluated) {
      if (script.find(".emit(\"" + std::string(event) + "\"") != std::string::npos) ++count;
    }
    return count;
  }

  FakeWindow main;
  bool has_window = true;
  bool has_icon = true;
  bool accessory = false;
  std::optional<int> exit_code;
  std::vector<std::string> sound_restarts;  // the windows whose page asked for a new web process
  TrayConfig tray;
  std::vector<std::string> evaluated;

 private:
  Bridge bridge_;
  std::shared_ptr<MainThreadQueue> queue_ =
      std::make_shared<MainThreadQueue>([](std::function<void()> task) { task(); });
};

}  // namespace calmeria::testing
