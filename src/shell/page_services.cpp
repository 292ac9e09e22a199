/*
 * Registers the page's host calls on the shell's bridge; a handler checks its JSON arguments,
 * calls a host object and turns the result into an Outcome. Handlers return that Outcome directly,
 * except the updater's, which take a Reply and answer later through the main thread's queue. The
 * logger, updater and catalogue are shared pointers that the handlers keep alive, while the shell,
 * the autostart registration and the window state keeper are captured by reference and must
 * outlive the registered calls. The composer's settings are also read and written here, under one
 * pair of store keys.
 */
#include "shell/page_services.h"

#include <atomic>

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

// For operations that report only what went wrong: no text means success, and a text, even an
// empty one, means failure.
Outcome from_error(const std::optional<std::string>& error) {
  return error ? Outcome::failure(*error) : Outcome::success();
}

// A whole number that fits a composed track's id or a byte count (JavaScript sends 2e9 as 2000000000).
std::optional<std::int64_t> whole_number(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The range is tested before the cast, because converting a double that does not fit the
    // integer type is undefined behaviour. The bound is 2^53, below which a double holds every
    // whole number exactly. 2.5 casts to 2, differs from the original and is turned down; NaN
    // already fails the first comparison.
    if (number >= 0 && number < 9.007199254740992e15 &&
        number == static_cast<double>(static_cast<std::int64_t>(number))) {
      return static_cast<std::int64_t>(number);
    }
  }
  return std::nullopt;
}

// The ids of `args[name]`: an array of whole numbers (anything else in it is left out), or nothing.
std::optional<std::set<std::int64_t>> id_set_arg(const Json& args, const char* name) {
  // A missing or mistyped argument gives nothing, while an empty array gives an empty set, so
  // callers can tell "no list" from "a list of none". [3, 3.0, "x", 4] gives {3, 4}: the text is
  // skipped and the duplicate merges.
  auto it = args.find(name);
  if (it == args.end() || !it->is_array()) return std::nullopt;
  std::set<std::int64_t> ids;
  for (const Json& value : *it) {
    if (auto id = whole_number(value)) ids.insert(*id);
  }
  return ids;
}

// Shared by read_composer_settings and write_composer_settings; under a changed key, values saved
// before would no longer be found and the defaults would apply.
constexpr const char* kComposerEnabledKey = "composer_enabled";
constexpr const char* kComposerCapBytesKey = "composer_cap_bytes";

}  // namespace

// `logger` must not be null: the handler uses it without a check. The handler's own copy keeps it
// alive for as long as the call is registered.
void register_logging_service(Shell& shell, std::shared_ptr<core::Logger> logger) {
  shell.bridge().add_call(core::kLogWrite, [logger = std::move(logger)](const Json& args) {
    auto record = core::page_log_record(args);
    // The record is either an error text or a parsed record; returning here is what makes the
    // std::get below certain to succeed.
    if (auto* error = std::get_if<std::string>(&record)) return Outcome::failure("log.write: " + *error);
    const auto& page_record = std::get<core::PageLogRecord>(record);
    logger->log(page_record.level, core::kPageLogTarget, page_record.message);
    return Outcome::success();
  });
}

// `stores` is copied into the handlers and asked again on each call, so a store opened after
// registration is found without registering anything anew.
void register_settings_store_service(Shell& shell, const std::function<core::PageStores*()>& stores) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kStoreLoad, [stores](const Json& args) {
    core::PageStores* open = stores();
    if (open == nullptr) return Outcome::failure("store.load: the settings store is not open yet");
    auto path = text_arg(args, "path");
    if (!path) return Outcome::failure("store.load: a path is required");
    auto rid = open->load(*path);
    if (auto* error = std::get_if<std::string>(&rid)) return Outcome::failure("store.load: " + *error);
    // The number returned is the resource id that the page must send back as `rid` in the other
    // store calls.
    return Outcome::success(std::get<int>(rid));
  });

  // Every other operation names its store by the resource id `store.load` gave.
  using StoreOperation = std::function<Outcome(core::SettingsStore&, const Json& args)>;
  // Wraps an operation with the lookup of its store, so the operation itself can rely on an open
  // one. `bridge` is captured by reference only because `add` runs within this function; the
  // registered handler copies what it needs.
  auto add = [&bridge, stores](std::string_view call, StoreOperation operation) {
    bridge.add_call(
        call, [name = std::string(call), stores, operation = std::move(operation)](const Json& args) {
          core::PageStores* open = stores();
          auto rid = args.find("rid");
          // The tests short-circuit in this order: `rid` is read only once it is known to be
          // present and an integer. No open stores, a missing or mistyped rid and an unknown rid
          // all end in the same error.
          core::SettingsStore* store = open != nullptr && rid != args.end() && rid->is_number_integer()
                                           ? open->find(rid->get<int>())
                                           : nullptr;
          if (store == nullptr) return Outcome::failure(name + ": no open store with this rid");
          return operation(*store, args);
        });
  };
  // Adds the check for a text `key` to a store operation. It nests inside `add`, so the store is
  // looked up first: a call lacking both rid and key gets the rid error.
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
        // `found` lets the page tell a key stored with null from a key that is absent.
        std::optional<Json> value = store.get(key);
        return Outcome::success(value ? Json{{"found", true}, {"value", *value}} : Json{{"found", false}});
      }));
  add(core::kStoreSet,
      keyed(core::kStoreSet, [](core::SettingsStore& store, const std::string& key, const Json& args) {
        // A call without `value` stores null under the key; it does not remove the key.
        store.set(key, args.value("value", Json(nullptr)));
        return Outcome::success();
      }));
  add(core::kStoreHas, keyed(core::kStoreHas, [](core::SettingsStore& store, const std::string& key,
                                                 const Json&) { return Outcome::success(store.has(key)); }));
  add(core::kStoreDelete,
      keyed(core::kStoreDelete, [](core::SettingsStore& store, const std::string& key, const Json&) {
        // The page gets the result of erase as its answer, not just a bare success.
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
    // An entry goes out as a two-element array, so {"a": 1, "b": 2} arrives as [["a", 1], ["b",
    // 2]].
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

// `registration` is held by reference and asked on each call, so is_enabled gives the state at
// that moment, not the one at registration.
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
  // Unlike save, restore has no failure to pass on, so the page gets success whatever was
  // restored.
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
    // The scope is checked before the address is handed to the system; a refused address never
    // reaches open_external.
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

// The answers are fixed at registration: `info` is taken by value and each text is moved into the
// one handler that returns it, so no handler depends on `info` afterwards.
void register_os_info_service(Shell& shell, platform::OsInfo info) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kOsPlatform,
                  [value = std::move(info.platform)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsVersion,
                  [value = std::move(info.version)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsArch,
                  [value = std::move(info.arch)](const Json&) { return Outcome::success(value); });
  bridge.add_call(core::kOsLocale, [value = std::move(info.locale)](const Json&) {
    // An unknown locale is held as an empty text and reaches the page as null.
    return Outcome::success(value.empty() ? Json(nullptr) : Json(value));
  });
}

void register_updater_service(Shell& shell, const std::shared_ptr<core::updates::UpdaterService>& updater) {
  Bridge& bridge = shell.bridge();
  // The updater answers on its own thread, which may outlive the shell: replies go through the main
  // thread's queue, which drops them once the shell is gone.
  std::shared_ptr<MainThreadQueue> main_thread = shell.main_thread();
  // Turns a Reply into the completion callback of an updater operation. The callback is good for
  // one call only, since it moves the reply out into the posted task; that move is also why the
  // lambda is mutable.
  auto on_main = [main_thread](Reply reply) {
    return [main_thread, reply = std::move(reply)](std::optional<std::string> error) mutable {
      main_thread->post([reply = std::move(reply), error = std::move(error)] { reply(from_error(error)); });
    };
  };

  bridge.add_call(core::kUpdaterCheck, [main_thread, updater](const Json&, Reply reply) {
    updater->check([main_thread, reply = std::move(reply)](core::updates::CheckOutcome outcome) mutable {
      // Null is the answer when the outcome is neither an error nor an update record; the branches
      // below replace it in those two cases.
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

void register_composer_service(Shell& shell, const std::shared_ptr<composed::ComposedCatalogue>& catalogue) {
  Bridge& bridge = shell.bridge();
  // The worker reports from its own thread: the event goes out on the main thread, once for any number of
  // changes made before it does.
  auto pending = std::make_shared<std::atomic<bool>>(false);
  catalogue->set_on_changed([main_thread = shell.main_thread(), &shell, pending] {
    // Only the change that flips the flag from false to true posts a task. Three changes before
    // the main thread gets to it make one post and one event; the second and third return here.
    if (pending->exchange(true)) return;
    main_thread->post([&shell, pending] {
      // Cleared before the event is sent, so a change that arrives during emit posts a new event.
      // Cleared afterwards, such a change would find the flag still set and the page would not
      // hear of it.
      pending->store(false);
      shell.bridge().emit(core::kComposerTracksChangedEvent);
    });
  });

  bridge.add_call(core::kComposerList,
                  [catalogue](const Json&) { return Outcome::success(catalogue->list()); });
  bridge.add_call(core::kComposerSetEnabled, [catalogue](const Json& args) {
    auto enabled = args.find("enabled");
    // Only a JSON boolean is accepted; 0, 1 or "true" is an error and leaves the setting as it
    // was.
    if (enabled == args.end() || !enabled->is_boolean())
      return Outcome::failure("composer.set_enabled: enabled must be a boolean");
    catalogue->set_enabled(enabled->get<bool>());
    return Outcome::success();
  });
  bridge.add_call(core::kComposerSetCap, [catalogue](const Json& args) {
    auto bytes = args.find("bytes");
    std::optional<std::int64_t> cap = bytes == args.end() ? std::nullopt : whole_number(*bytes);
    // whole_number lets negative integers through, and the cast below would turn -1 into a huge
    // cap, so the sign is tested here. 2e9 passes as 2000000000.
    if (!cap || *cap < 0) return Outcome::failure("composer.set_cap: bytes must be a whole number");
    if (auto error = catalogue->set_cap(static_cast<std::uint64_t>(*cap)))
      return Outcome::failure("composer.set_cap: " + *error);
    return Outcome::success();
  });
  bridge.add_call(core::kComposerKeep, [catalogue](const Json& args) {
    auto ids = id_set_arg(args, "ids");
    // A missing list is an error rather than an empty set. Entries that are not whole numbers are
    // dropped without an error, and the rest still count.
    if (!ids) return Outcome::failure("composer.keep: ids must be an array of track ids");
    catalogue->keep(std::move(*ids));
    return Outcome::success();
  });
  bridge.add_call(core::kComposerPlayed, [catalogue](const Json& args) {
    auto id = args.find("id");
    std::optional<std::int64_t> track = id == args.end() ? std::nullopt : whole_number(*id);
    // Only the form of the id is checked here; whether a track has that id is left to the
    // catalogue.
    if (!track) return Outcome::failure("composer.played: id must be a track id");
    catalogue->played(*track);
    return Outcome::success();
  });
  bridge.add_call(core::kComposerRemoveAll, [catalogue](const Json& args) {
    auto keep = id_set_arg(args, "keep");
    // `keep` must be sent, even as []. Treating a forgotten argument as an empty list would ask
    // the catalogue to remove everything.
    if (!keep) return Outcome::failure("composer.remove_all: keep must be an array of track ids");
    return Outcome::success(Json{{"removed", catalogue->remove_all(*keep)}});
  });
}

composed::ComposerSettings read_composer_settings(const core::SettingsStore& store) {
  composed::ComposerSettings settings;
  // Each value is read on its own, so a malformed one leaves its default without affecting the
  // other. The text "true" is not a boolean and changes nothing.
  if (auto enabled = store.get(kComposerEnabledKey); enabled && enabled->is_boolean()) {
    settings.enabled = enabled->get<bool>();
  }
  if (auto cap = store.get(kComposerCapBytesKey)) {
    if (auto bytes = whole_number(*cap)) {
      // Raises a small stored cap: 5 becomes kMinimumCapBytes, while a value above the minimum is
      // kept as it is.
      settings.cap_bytes =
          std::max<std::uint64_t>(static_cast<std::uint64_t>(*bytes), composed::kMinimumCapBytes);
    }
  }
  return settings;
}

// Both values are set together, without a call to save() here.
void write_composer_settings(core::SettingsStore& store, const composed::ComposerSettings& settings) {
  store.set(kComposerEnabledKey, settings.enabled);
  store.set(kComposerCapBytesKey, settings.cap_bytes);
}

void register_process_service(Shell& shell, std::function<void()> request_restart) {
  Bridge& bridge = shell.bridge();
  bridge.add_call(core::kProcessExit, [&shell](const Json& args) {
    auto code = args.find("code");
    // A missing or non-integer code, such as "1" or 1.5, ends the process with 0 rather than
    // failing the call.
    shell.exit(code != args.end() && code->is_number_integer() ? code->get<int>() : 0);
    return Outcome::success();
  });
  bridge.add_call(core::kProcessRestart, [&shell, request_restart = std::move(request_restart)](const Json&) {
    // The restart is requested before the exit, so the request is already made when the shell is
    // told to end. `request_restart` must not be empty, since calling an empty std::function
    // throws.
    request_restart();
    shell.exit(0);
    return Outcome::success();
  });
}

}  // namespace calmeria::shell
