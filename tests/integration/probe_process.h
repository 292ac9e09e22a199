#pragma once

// Runs the host with its test hooks (build/calmeria_probe) as a child process and talks to it over
// its standard input and output (see src/shell/gtk/test_hooks.h). The tests themselves run under
// `dbus-run-session` and `xvfb-run`, so the child inherits the display and the session bus.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace calmeria::testing {

class ProbeProcess {
 public:
  struct Answer {
    bool ok = false;
    nlohmann::json value;  // the JSON result, or the error message as a string
  };

  ProbeProcess(const std::filesystem::path& home, std::vector<std::string> args = {}) {
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_DATA_HOME");
      unsetenv("XDG_CONFIG_HOME");
      unsetenv("XDG_CACHE_HOME");
      unsetenv("XDG_STATE_HOME");
      unsetenv("XDG_RUNTIME_DIR");  // the single-instance lock then lives in the temporary home
      setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
      std::vector<char*> argv{const_cast<char*>(CALMERIA_PROBE_EXECUTABLE)};
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
  }

  ~ProbeProcess() {
    if (pid_ > 0 && !exit_code_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(input_);
    close(output_);
  }

  // The next line of output that begins with `prefix`, or nothing after `timeout`.
  std::optional<std::string> wait_for_line(const std::string& prefix,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->starts_with(prefix)) {
          std::string line = *it;
          lines_.erase(it);
          return line;
        }
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_more(left)) return std::nullopt;
    }
  }

  bool wait_for_load(const std::string& uri) {
    return wait_for_line("event load-finished " + uri).has_value();
  }

  // Sends one command and waits for its answer.
  Answer command(const std::string& verb, const std::string& argument = "") {
    const std::string sequence = std::to_string(++sequence_);
    std::string line = sequence + " " + verb + (argument.empty() ? "" : " " + argument) + "\n";
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return {false, "write failed"};
    const auto answer = wait_for_line(sequence + " ");
    if (!answer) return {false, "no answer"};
    const std::string rest = answer->substr(sequence.size() + 1);
    if (rest.starts_with("ok ")) return {true, nlohmann::json::parse(rest.substr(3), nullptr, false)};
    return {false, rest.substr(rest.find(' ') + 1)};
  }

  // Runs `script` as the body of an async function in the page; one line, no newlines.
  Answer eval(const std::string& script) { return command("eval", script); }

  // The exit code once the process has ended, waiting up to `timeout`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exit_code_ && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      usleep(20'000);
    }
    return exit_code_;
  }

  void terminate() { kill(pid_, SIGTERM); }
  pid_t pid() const { return pid_; }
  bool saw_line_containing(const std::string& text) {
    read_more(std::chrono::milliseconds(50));
    for (const auto& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  bool read_more(std::chrono::milliseconds timeout) {
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[65536];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    if (count <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int sequence_ = 0;
  std::string pending_;
  std::vector<std::string> lines_;
  std::optional<int> exit_code_;
};

inline const std::string kOrigin = "calmeria://localhost";

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Each test gets an empty HOME of its own, removed afterwards; `launch` starts the host in it and waits
// for its page to load.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/calmeria-host-XXXXXX";
    home_ = mkdtemp(pattern);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  std::unique_ptr<ProbeProcess> launch(std::vector<std::string> args = {}) {
    auto probe = std::make_unique<ProbeProcess>(home_, std::move(args));
    EXPECT_TRUE(probe->wait_for_load(kOrigin + "/")) << "the page never finished loading";
    return probe;
  }

  std::filesystem::path home_;
};

}  // namespace calmeria::testing
