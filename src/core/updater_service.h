#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/updater.h"

// The updater as the page drives it: check, download, install, or download and install, each run off
// the main thread. The host remembers the update its last check found; the page names that update by
// its version and can never point the host at an address of its own. Once an update is installed (it runs
// from the next start), later checks report it with `pending` set, unless the service offers a newer one,
// and asking to download or install it again succeeds at once without fetching anything.
namespace calmeria::core::updates {

class UpdaterService {
 public:
  // An operation's end: nothing on success, else the failure's message.
  using Done = std::function<void(std::optional<std::string> error)>;
  using CheckDone = std::function<void(CheckOutcome outcome)>;
  // Runs a task in the background; by default on a new detached thread. Tests run it inline.
  using Spawn = std::function<void(std::function<void()>)>;

  UpdaterService(UpdaterConfig config, Fetch fetch, Spawn spawn = detached_thread());

  // `done` runs on the background thread.
  void check(CheckDone done);
  // Fetches and verifies the update found by the last check, keeping it for `install`.
  void download(const std::string& version, Done done);
  // Installs what `download` fetched for `version`.
  void install(const std::string& version, Done done);
  void download_and_install(const std::string& version, Done done);

  static Spawn detached_thread();

 private:
  struct State;
  std::shared_ptr<State> state_;
  Spawn spawn_;
};

}  // namespace calmeria::core::updates
