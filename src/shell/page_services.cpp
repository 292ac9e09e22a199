#include "shell/page_services.h"

#include "core/host_vocabulary.h"
#include "core/page_log.h"

namespace calmeria::shell {
namespace {

// The text argument `name`, or nothing.
std::optional<std::string> text_arg(const Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

Outcome from_error(const std::optional<std::string>& error) {
  return error ? Outcome::failure(*error) : Outcome::success();
}

}  // namespace

void register_logging_service(Shell& shell, std::shared_ptr<core::Logger> logger) {
  shell.bridge().add_call(core::kLogWrite, [logger = std::move(logger)](const Json& args) {
    auto record = core::page_log_record(args);
    if (auto* error = std::get_if<std::string>(&record)) return Outcome::failure("log.write: " + *error);
    const auto& page_record = std::get<core::PageLogRecord>(record);
    logger->log(page_record.level, core::kPageLogTarget, page_record.message);
    return Outcome::success();
  });
}

void register_settings_store_service(Shell& shell, const std::function<core::PageStores*()>& stores) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kStoreLoad, [stores](const Json& args) {
    core::PageStores* open = stores();
    if (open == nullptr) return Outcome::failure("store.load: the settings store is not open yet");
    auto path = text_arg(args, "path");
    if (!path) return Outcome::failure("store.load: a path is required");
    auto rid = open->load(*path);
    if (auto* error = std::get_if<std::string>(&rid)) return Outcome::failure("store.load: " + *error);
    return Outcome::success(std::get<int>(rid));
  });

  // Every other operation names its store by the resource id `store.load` gave.
  using StoreOperation = std::function<Outcome(core::SettingsStore&, const Json& args)>;
  auto add = [&bridge, stores](std::string_view call, StoreOperation operation) {
    bridge.add_call(
        call, [name = std::string(call), stores, operation = std::move(operation)](const Json& args) {
          core::PageStores* open = stores();
          auto rid = args.find("rid");
          core::SettingsStore* store = open != nullptr && rid != args.end() && rid->is_number_integer()
                                           ? open->find(rid->get<int>())
                                           : nullptr;
          if (store == nullptr) return Outcome::failure(name + ": no open store with this rid");
          return operation(*store, args);
        });
  };
  auto keyed = [](std::string_view call,
                  std::function<Outcome(core::SettingsStore&, const std::string&, const Json&)> body) {
    return [name = std::string(call), body = std::move(body)](core::SettingsStore& store, const Json& args) {
      auto key = text_arg(args, "key");
      if (!key) return Outcome::failure(name + ": a key is required");
      return body(store, *key, args);
    };
  };

  add(core::kStoreGet,
      keyed(core::kStoreGet, [](core::SettingsStore& store, const std::string& key, const Json&) {
        std::optional<Json> value = store.get(key);
        return Outcome::success(value ? Json{{"found", true}, {"value", *value}} : Json{{"found", false}});
      }));
  add(core::kStoreSet,
      keyed(core::kStoreSet, [](core::SettingsStore& store, const std::string& key, const Json& args) {
        store.set(key, args.value("value", Json(nullptr)));
        return Outcome::success();
      }));
  add(core::kStoreHas, keyed(core::kStoreHas, [](core::SettingsStore& store, const std::string& key,
                                                 const Json&) { return Outcome::success(store.has(key)); }));
  add(core::kStoreDelete,
      keyed(core::kStoreDelete, [](core::SettingsStore& store, const std::string& key, const Json&) {
        return Outcome::success(store.erase(key));
      }));
  add(core::kStoreClear, [](core::SettingsStore& store, const Json&) {
    store.clear();
    return Outcome::success();
  });
  add(core::kStoreReset, [](core::SettingsStore& store, const Json&) {
    store.clear();  // the store has no defaults of its own: reset empties it
    return Outcome::success();
  });
  add(core::kStoreKeys,
      [](core::SettingsStore& store, const Json&) { return Outcome::success(store.keys()); });
  add(core::kStoreValues, [](core::SettingsStore& store, const Json&) {
    Json values = Json::array();
    for (auto& [key, value] : store.entries()) values.push_back(std::move(value));
    return Outcome::success(std::move(values));
  });
  add(core::kStoreEntries, [](core::SettingsStore& store, const Json&) {
    Json entries = Json::array();
    for (auto& [key, value] : store.entries()) entries.push_back(Json::array({key, std::move(value)}));
    return Outcome::success(std::move(entries));
  });
  add(core::kStoreLength,
      [](core::SettingsStore& store, const Json&) { return Outcome::success(store.size()); });
  add(core::kStoreReload, [](core::SettingsStore& store, const Json&) {
    store.reload();
    return Outcome::success();
  });
  add(core::kStoreSave, [](core::SettingsStore& store, const Json&) {
    return store.save() ? Outcome::success()
                        : Outcome::failure("store.save: the settings could not be written");
  });
}

void register_autostart_service(Shell& shell, platform::AutostartRegistration& registration) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kAutostartIsEnabled,
                  [&registration](const Json&) { return Outcome::success(registration.is_enabled()); });
  bridge.add_call(core::kAutostartEnable,
                  [&registration](const Json&) { return from_error(registration.enable()); });
  bridge.add_call(core::kAutostartDisable,
                  [&registration](const Json&) { return from_error(registration.disable()); });
}

void register_window_state_service(Shell& shell, WindowStateKeeper& keeper) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kWindowStateSave, [&keeper](const Json&) { return from_error(keeper.save_now()); });
  bridge.add_call(core::kWindowStateRestore, [&shell, &keeper](const Json&) {
    keeper.restore(shell, /*with_visibility=*/true);
    return Outcome::success();
  });
  bridge.add_call(core::kWindowStateFilename,
                  [](const Json&) { return Outcome::success(std::string(core::kWindowStateFileName)); });
}

void register_link_opener_service(Shell& shell, core::LinkScope scope) {
  shell.bridge().add_call(core::kOpenerOpenUrl, [&shell, scope = std::move(scope)](const Json& args) {
    auto url = text_arg(args, "url");
    if (!url) return Outcome::failure("opener.open_url: a url is required");
    if (!core::link_in_scope(*url, scope))
      return Outcome::failure("opener.open_url: not allowed to open " + *url);
    if (!shell.open_external(*url))
      return Outcome::failure("opener.open_url: the system could not open " + *url);
    return Outcome::success();
  });
}

void register_notification_service(Shell& shell) {
  Bridge& bridge = shell.bridge();
  // The host grants its page notifications from the start (the web view's permission reads "granted").
  bridge.add_call(core::kNotificationIsPermissionGranted, [](const Json&) { return Outcome::success(true); });
  bridge.add_call(core::kNotificationRequestPermission,
                  [](const Json&) { return Outcome::success("granted"); });
}

void register_os_info_service(Shell& shell, platform::OsInfo info) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kOsPlatform,
                  [value = std::move(info.platform)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsVersion,
                  [value = std::move(info.version)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsArch,
                  [value = std::move(info.arch)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsLocale, [value = std::move(info.locale)](const Json&) {
    return Outcome::success(value.empty() ? Json(nullptr) : Json(value));
  });
}

void register_updater_service(Shell& shell, const std::shared_ptr<core::updates::UpdaterService>& updater) {
  Bridge& bridge = shell.bridge();
  // The updater answers on its own thread, which may outlive the shell: replies go through the main
  // thread's queue, which drops them once the shell is gone.
  std::shared_ptr<MainThreadQueue> main_thread = shell.main_thread();
  auto on_main = [main_thread](Reply reply) {
    return [main_thread, reply = std::move(reply)](std::optional<std::string> error) mutable {
      main_thread->post([reply = std::move(reply), error = std::move(error)] { reply(from_error(error)); });
    };
  };

  bridge.add_call(core::kUpdaterCheck, [main_thread, updater](const Json&, Reply reply) {
    updater->check([main_thread, reply = std::move(reply)](core::updates::CheckOutcome outcome) mutable {
      Outcome answer = Outcome::success(nullptr);
      if (auto* error = std::get_if<std::string>(&outcome)) {
        answer = Outcome::failure(*error);
      } else if (auto* update = std::get_if<core::updates::UpdateRecord>(&outcome)) {
        answer = Outcome::success({{"version", update->version},
                                   {"date", update->date},
                                   {"notes", update->notes},
                                   {"pending", update->pending}});
      }
      main_thread->post([reply = std::move(reply), answer = std::move(answer)] { reply(answer); });
    });
  });

  using Operation =
      void (core::updates::UpdaterService::*)(const std::string&, core::updates::UpdaterService::Done);
  auto add = [&bridge, updater, on_main](std::string_view call, Operation operation) {
    bridge.add_call(call,
                    [name = std::string(call), updater, on_main, operation](const Json& args, Reply reply) {
                      auto version = text_arg(args, "version");
                      if (!version)
                        return reply(Outcome::failure(name + ": the update's version is required"));
                      ((*updater).*operation)(*version, on_main(std::move(reply)));
                    });
  };
  add(core::kUpdaterDownload, &core::updates::UpdaterService::download);
  add(core::kUpdaterInstall, &core::updates::UpdaterService::install);
  add(core::kUpdaterDownloadAndInstall, &core::updates::UpdaterService::download_and_install);
}

void register_process_service(Shell& shell, std::function<void()> request_restart) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kProcessExit, [&shell](const Json& args) {
    auto code = args.find("code");
    shell.exit(code != args.end() && code->is_number_integer() ? code->get<int>() : 0);
    return Outcome::success();
  });
  bridge.add_call(core::kProcessRestart, [&shell, request_restart = std::move(request_restart)](const Json&) {
    request_restart();
    shell.exit(0);
    return Outcome::success();
  });
}

}  // namespace calmeria::shell
