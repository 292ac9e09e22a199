#include "core/updater_service.h"

#include <mutex>
#include <thread>

namespace calmeria::core::updates {

struct UpdaterService::State {
  UpdaterConfig config;
  Fetch fetch;
  std::mutex mutex;
  std::optional<UpdateRecord> found;  // by the last check
  std::optional<std::pair<std::string, std::string>> downloaded;  // version, verified bytes

  std::optional<UpdateRecord> found_for(const std::string& version) {
    std::lock_guard lock(mutex);
    if (found && found->version == version) return found;
    return std::nullopt;
  }
};

namespace {

std::string not_found(const std::string& version) {
  return "no update " + (version.empty() ? std::string() : version + " ") + "was found by the last check";
}

}  // namespace

UpdaterService::Spawn UpdaterService::detached_thread() {
  return [](std::function<void()> task) { std::thread(std::move(task)).detach(); };
}

UpdaterService::UpdaterService(UpdaterConfig config, Fetch fetch, Spawn spawn)
    : state_(std::make_shared<State>()), spawn_(std::move(spawn)) {
  state_->config = std::move(config);
  state_->fetch = std::move(fetch);
}

void UpdaterService::check(CheckDone done) {
  spawn_([state = state_, done = std::move(done)] {
    CheckOutcome outcome = updates::check(state->config, state->fetch);
    {
      std::lock_guard lock(state->mutex);
      if (auto* record = std::get_if<UpdateRecord>(&outcome)) {
        state->found = *record;
      } else if (std::holds_alternative<NoUpdate>(outcome)) {
        state->found.reset();
      }
    }
    done(std::move(outcome));
  });
}

void UpdaterService::download(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    std::optional<UpdateRecord> update = state->found_for(version);
    if (!update) return done(not_found(version));
    FetchResult result = state->fetch(update->url);
    if (auto* error = std::get_if<std::string>(&result)) return done("download failed: " + *error);
    HttpResponse& response = std::get<HttpResponse>(result);
    if (response.status != 200) {
      return done("download failed: the server answered with status " + std::to_string(response.status));
    }
    // Verified now so that a bad download fails here, and again by install_verified before it lands.
    minisign::Parsed<minisign::PublicKey> key = minisign::parse_public_key_setting(state->config.public_key_setting);
    if (auto* error = std::get_if<std::string>(&key)) return done("update refused: " + *error);
    auto verified = minisign::verify(std::get<minisign::PublicKey>(key), response.body, update->signature);
    if (auto* error = std::get_if<std::string>(&verified)) return done("update refused: " + *error);
    {
      std::lock_guard lock(state->mutex);
      state->downloaded.emplace(version, std::move(response.body));
    }
    done(std::nullopt);
  });
}

void UpdaterService::install(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    std::optional<UpdateRecord> update = state->found_for(version);
    std::optional<std::pair<std::string, std::string>> downloaded;
    {
      std::lock_guard lock(state->mutex);
      downloaded = state->downloaded;
    }
    if (!update || !downloaded || downloaded->first != version) {
      return done("update " + version + " has not been downloaded");
    }
    done(install_verified(state->config.executable, downloaded->second, update->signature,
                          state->config.public_key_setting));
  });
}

void UpdaterService::download_and_install(const std::string& version, Done done) {
  spawn_([state = state_, version, done = std::move(done)] {
    std::optional<UpdateRecord> update = state->found_for(version);
    if (!update) return done(not_found(version));
    done(updates::download_and_install(state->config, *update, state->fetch));
  });
}

}  // namespace calmeria::core::updates
