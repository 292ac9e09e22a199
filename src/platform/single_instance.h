#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One running instance per user. The first process holds an advisory lock (flock) on `instance.lock`
// and listens on the Unix-domain socket `instance.sock`, both in a private directory. A later process
// finds the lock taken, connects, sends "show" and ends. The kernel drops the lock when its holder dies,
// so a lock file or socket left behind by a crash never blocks the next start: the new holder removes
// the stale socket and listens afresh.
namespace calmeria::platform {

struct InstanceClaim;

class InstanceLock {
 public:
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // The listening socket: watch it for readability on the main loop, then call serve_pending.
  int listen_fd() const { return listen_fd_; }

  // Answers every waiting request without blocking the loop for long; `on_show` runs once per "show".
  // Requests from other users are dropped.
  void serve_pending(const std::function<void()>& on_show);

 private:
  friend InstanceClaim claim_single_instance(const std::filesystem::path& dir);
  InstanceLock(int lock_fd, int listen_fd, std::filesystem::path socket_path);
  void release();

  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::filesystem::path socket_path_;
};

struct InstanceClaim {
  enum class Outcome {
    kFirst,           // this process is the running instance; `lock` holds it
    kAlreadyRunning,  // another process holds the lock: hand over and end
    kUnavailable,     // the lock or socket could not be set up (`error`); carry on without the service
  };
  Outcome outcome = Outcome::kUnavailable;
  std::optional<InstanceLock> lock;
  std::string error;
};

InstanceClaim claim_single_instance(const std::filesystem::path& dir);

// Asks the running instance to show its window. Retries for up to `patience` while that instance is still
// setting up its socket. True once it has acknowledged the request.
// Where the lock and socket live: `$XDG_RUNTIME_DIR/<bundle id>` when that variable names an absolute
// directory (private to the user, emptied at logout), else the application's data directory.
std::optional<std::filesystem::path> single_instance_dir(
    const std::optional<std::string>& xdg_runtime_dir,
    const std::optional<std::filesystem::path>& app_data_dir, std::string_view bundle_id);

bool ask_running_instance_to_show(const std::filesystem::path& dir,
                                  std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

}  // namespace calmeria::platform
