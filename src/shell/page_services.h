#pragma once

// The host services the page may call, each registered as `service.operation` calls on the bridge
// (the permission table decides which of them a page reaches). Register them in this order, after the
// boot-crash guard: logging, settings store, start-at-login, window state, (single instance, which has
// no page operations), link opener, notifications, operating-system information, updater, process
// control.

#include <filesystem>
#include <functional>
#include <memory>

#include "composer/library/composed_catalogue.h"
#include "core/link_opener.h"
#include "core/log.h"
#include "core/page_stores.h"
#include "core/settings_store.h"
#include "core/updater_service.h"
#include "platform/autostart_registration.h"
#include "platform/os_info.h"
#include "shell/shell.h"
#include "shell/window_state_keeper.h"

namespace calmeria::shell {

// log.write {level, message}: a record with the target "webview".
void register_logging_service(Shell& shell, std::shared_ptr<core::Logger> logger);

// store.load {path} -> rid; store.get {rid, key} -> {found, value}; store.set {rid, key, value};
// store.has, store.delete {rid, key}; store.clear, store.reset, store.keys, store.values, store.entries,
// store.length, store.reload, store.save {rid}. `stores` is called on each call (the host's own store opens
// during the setup step) and may answer nullptr while there is none.
void register_settings_store_service(Shell& shell, const std::function<core::PageStores*()>& stores);

// autostart.is_enabled -> boolean; autostart.enable; autostart.disable. Failures come back as errors.
void register_autostart_service(Shell& shell, platform::AutostartRegistration& registration);

// window_state.save; window_state.restore; window_state.filename -> ".window-state.json".
void register_window_state_service(Shell& shell, WindowStateKeeper& keeper);

// opener.open_url {url}: opened by the system only inside `scope`; refused with an error otherwise.
void register_link_opener_service(Shell& shell, core::LinkScope scope);

// notification.is_permission_granted -> true; notification.request_permission -> "granted".
void register_notification_service(Shell& shell);

// os.platform, os.version, os.arch, os.locale.
void register_os_info_service(Shell& shell, platform::OsInfo info);

// updater.check -> null or {version, date, notes, pending}; updater.download, updater.install,
// updater.download_and_install {version}. Run in the background; answered on the main thread, and never
// once the shell is gone.
void register_updater_service(Shell& shell, const std::shared_ptr<core::updates::UpdaterService>& updater);

// composer.list -> {enabled, state, bytes_used, cap_bytes, tracks}; composer.set_enabled {enabled};
// composer.set_cap {bytes} (at least 100 MB); composer.keep {ids}; composer.played {id};
// composer.remove_all {keep} -> {removed}. Every change of the catalogue raises `composer:tracks-changed` on
// the main thread (changes made while one is on its way raise no second one).
void register_composer_service(Shell& shell, const std::shared_ptr<composed::ComposedCatalogue>& catalogue);

// The composer's settings in the host's settings store (`composer_enabled`, `composer_cap_bytes`); a missing
// or malformed value gives its default, a cap under the minimum the minimum.
composed::ComposerSettings read_composer_settings(const core::SettingsStore& store);
void write_composer_settings(core::SettingsStore& store, const composed::ComposerSettings& settings);

// process.exit {code}; process.restart (ends the loop, then `request_restart` starts the process anew).
void register_process_service(Shell& shell, std::function<void()> request_restart);

}  // namespace calmeria::shell
