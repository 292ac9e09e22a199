/*
 * Runs each updater operation as a spawned task over one shared State. A check stores the record
 * it found, a download looks that record up by version and keeps the verified bytes, and an
 * install needs both; a successful installation is remembered and makes later requests for that
 * version succeed at once. Tasks hold the State by shared pointer, so they may outlive the service
 * object. The mutex is held only to read or change the remembered values, not during network or
 * file work, so operations can overlap.
 */
#include "core/updater_service.h"

#include <mutex>
#include <thread>

namespace calmeria::core::updates {

// The mutex guards the three optionals. `config` and `fetch` are set in the constructor before any
// task exists and only read afterwards, so they need no lock; `fetch` may be called from several
// tasks at once.
struct UpdaterService::State {
  UpdaterConfig config;
  Fetch fetch;
  std::mutex mutex;
  std::optional<UpdateRecord> found;                              // by the last check
  std::optional<std::pair<std::string, std::string>> downloaded;  // version, verified bytes
  std::optional<UpdateRecord> installed;                          // by this process; runs from the next start

  // Hands out a copy, so the caller can work without the lock while another check replaces
  // `found`.
  std::optional<UpdateRecord> found_for(const std::string& version) {
    std::lock_guard lock(mutex);
    if (found && found->version == version) return found;
    return std::nullopt;
  }

  bool is_installed(const std::string& version) {
    std::lock_guard lock(mutex);
    return installed && installed->version == version;
  }

  void mark_installed(const UpdateRecord& update) {
    std::lock_guard lock(mutex);
    installed = update;
    installed->pending = true;
    // The bytes are on disk now, so the copy in memory can go.
    downloaded.reset();
  }

  // After an installation, a check that finds nothing newer than it reports the installed update as pending.
  CheckOutcome pending_unless_newer(CheckOutcome outcome) {
    std::lock_guard lock(mutex);
    // A failed check stays a failure even after an installation.
    if (!installed || std::holds_alternative<std::string>(outcome)) return outcome;
    if (auto* record = std::get_if<UpdateRecord>(&outcome)) {
      // The service is still asked with the running version, so after 0.3.0 is installed over a
      // running 0.2.0 it may announce 0.3.0 again: that compares as 0 and the installed record is
      // returned, while 0.4.0 would pass through.
      std::optional<int> order = compare_versions(record->version, installed->version);
      if (order && *order > 0) return outcome;
    }
    return *installed;
  }
};

namespace {

std::string not_found(const std::string& version) {
  return "no update " + (version.empty() ? std::string() : version + " ") + "was found by the last check";
}

}  // namespace

UpdaterService::Spawn UpdaterService::detached_thread() {
  // Nothing joins the thread, so a task must own everything it uses; the operations below capture
  // their values by copy or move.
  return [](std::function<void()> task) { std::thread(std::move(task)).detach(); };
}

UpdaterService::UpdaterService(UpdaterConfig config, Fetch fetch, Spawn spawn)
    : state_(std::make_shared<State>()), spawn_(std::move(spawn)) {
  state_->config = std::move(config);
  state_->fetch = std::move(fetch);
}

void UpdaterService::check(CheckDone done) {
  spawn_([state = state_, done = std::move(done)] {
    // The qualified name reaches the free function, since a plain `check` here would find the
    // member. pending_unless_newer takes and releases the mutex itself, so it must run before the
    // lock below: std::mutex cannot be locked twice by one thread.
    CheckOutcome outcome = state->pending_unless_newer(updates::check(state->config, state->fetch));
    {
      std::lock_guard lock(state->mutex);
      // A failure or a pending record leaves `found` as it was, so a passing network error does
      // not lose an update already found.
      if (auto* record = std::get_if<UpdateRecord>(&outcome); record != nullptr && !record->pending) {
        state->found = *record;
      } else if (std::holds_alternative<NoUpdate>(outcome)) {
        state->found.reset();
      }
    }
    // Called with the mutex released, so the callback may start another operation even when tasks
    // run inline.
    done(std::move(outcome));
  });
}

void UpdaterService::download(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    if (state->is_installed(version)) return done(std::nullopt);  // pending: nothing to fetch again
    std::optional<UpdateRecord> update = state->found_for(version);
    if (!update) return done(not_found(version));
    FetchResult result = state->fetch(update->url);
    if (auto* error = std::get_if<std::string>(&result)) return done("download failed: " + *error);
    HttpResponse& response = std::get<HttpResponse>(result);
    if (response.status != 200) {
      return done("download failed: the server answered with status " + std::to_string(response.status));
    }
    // Verified now so that a bad download fails here, and again by install_verified before it lands.
    if (std::optional<std::string> refused =
            verify_release(response.body, update->signature, state->config.public_key_setting,
                           expected_release(state->config, *update))) {
      return done(refused);
    }
    {
      std::lock_guard lock(state->mutex);
      // One download is kept at a time: a new one replaces the last, whatever its version.
      state->downloaded.emplace(version, std::move(response.body));
    }
    done(std::nullopt);
  });
}

void UpdaterService::install(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    if (state->is_installed(version)) return done(std::nullopt);
    std::optional<UpdateRecord> update = state->found_for(version);
    std::optional<std::pair<std::string, std::string>> downloaded;
    {
      std::lock_guard lock(state->mutex);
      // Copies the bytes, because another download may replace them while this installation runs
      // unlocked.
      downloaded = state->downloaded;
    }
    // The signature comes from the found record and the bytes from the download, so both must
    // match `version`; if a later check has found another version, the request ends here too.
    if (!update || !downloaded || downloaded->first != version) {
      return done("update " + version + " has not been downloaded");
    }
    std::optional<std::string> error =
        install_verified(state->config.executable, downloaded->second, update->signature,
                         state->config.public_key_setting, expected_release(state->config, *update));
    // After a failure the download is kept, so installing can be tried again without fetching.
    if (!error) state->mark_installed(*update);
    done(std::move(error));
  });
}

void UpdaterService::download_and_install(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    if (state->is_installed(version)) return done(std::nullopt);
    std::optional<UpdateRecord> update = state->found_for(version);
    if (!update) return done(not_found(version));
    // Fetches anew and neither reads nor fills `downloaded`.
    std::optional<std::string> error = updates::download_and_install(state->config, *update, state->fetch);
    if (!error) state->mark_installed(*update);
    done(std::move(error));
  });
}

}  // namespace calmeria::core::updates
