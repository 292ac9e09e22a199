#pragma once

// Every name the page and the host share, in one place: the host's commands (snake_case), its service
// operations (`service.operation`) and the events it sends the page (an optional area, a colon, a hyphenated
// name). The player application keeps its own copy of the names it uses (web/bridge/hostCalls.ts); a unit
// test holds the two to the same spelling.

#include <array>
#include <functional>
#include <string_view>

namespace calmeria::core {

// Host commands, open to the main window's page.
inline constexpr std::string_view kQuitAppCommand = "quit_app";
inline constexpr std::string_view kIsSafeModeCommand = "is_safe_mode";
inline constexpr std::string_view kGetAppVersionCommand = "get_app_version";
inline constexpr std::string_view kClearBootCrashesCommand = "clear_boot_crashes";
// The page's audio output died with its sound server: its web process is started anew once the server
// answers.
inline constexpr std::string_view kRestartWhenSoundReturnsCommand = "restart_when_sound_returns";

inline constexpr std::array kHostCommands{kQuitAppCommand, kIsSafeModeCommand, kGetAppVersionCommand,
                                          kClearBootCrashesCommand, kRestartWhenSoundReturnsCommand};

// Service operations, open where the permission table lists them.
inline constexpr std::string_view kLogWrite = "log.write";

inline constexpr std::string_view kStoreLoad = "store.load";
inline constexpr std::string_view kStoreGet = "store.get";
inline constexpr std::string_view kStoreSet = "store.set";
inline constexpr std::string_view kStoreHas = "store.has";
inline constexpr std::string_view kStoreDelete = "store.delete";
inline constexpr std::string_view kStoreClear = "store.clear";
inline constexpr std::string_view kStoreReset = "store.reset";
inline constexpr std::string_view kStoreKeys = "store.keys";
inline constexpr std::string_view kStoreValues = "store.values";
inline constexpr std::string_view kStoreEntries = "store.entries";
inline constexpr std::string_view kStoreLength = "store.length";
inline constexpr std::string_view kStoreReload = "store.reload";
inline constexpr std::string_view kStoreSave = "store.save";

inline constexpr std::string_view kAutostartIsEnabled = "autostart.is_enabled";
inline constexpr std::string_view kAutostartEnable = "autostart.enable";
inline constexpr std::string_view kAutostartDisable = "autostart.disable";

inline constexpr std::string_view kWindowStateSave = "window_state.save";
inline constexpr std::string_view kWindowStateRestore = "window_state.restore";
inline constexpr std::string_view kWindowStateFilename = "window_state.filename";

inline constexpr std::string_view kOpenerOpenUrl = "opener.open_url";

inline constexpr std::string_view kNotificationIsPermissionGranted = "notification.is_permission_granted";
inline constexpr std::string_view kNotificationRequestPermission = "notification.request_permission";

inline constexpr std::string_view kOsPlatform = "os.platform";
inline constexpr std::string_view kOsVersion = "os.version";
inline constexpr std::string_view kOsArch = "os.arch";
inline constexpr std::string_view kOsLocale = "os.locale";

inline constexpr std::string_view kUpdaterCheck = "updater.check";
inline constexpr std::string_view kUpdaterDownload = "updater.download";
inline constexpr std::string_view kUpdaterInstall = "updater.install";
inline constexpr std::string_view kUpdaterDownloadAndInstall = "updater.download_and_install";

// The composed tracks (the background composer's catalogue).
inline constexpr std::string_view kComposerList = "composer.list";
inline constexpr std::string_view kComposerSetEnabled = "composer.set_enabled";
inline constexpr std::string_view kComposerSetCap = "composer.set_cap";
inline constexpr std::string_view kComposerKeep = "composer.keep";
inline constexpr std::string_view kComposerPlayed = "composer.played";
inline constexpr std::string_view kComposerRemoveAll = "composer.remove_all";

inline constexpr std::string_view kProcessExit = "process.exit";
inline constexpr std::string_view kProcessRestart = "process.restart";

inline constexpr std::array kServiceOperations{
    kLogWrite,
    kStoreLoad,
    kStoreGet,
    kStoreSet,
    kStoreHas,
    kStoreDelete,
    kStoreClear,
    kStoreReset,
    kStoreKeys,
    kStoreValues,
    kStoreEntries,
    kStoreLength,
    kStoreReload,
    kStoreSave,
    kAutostartIsEnabled,
    kAutostartEnable,
    kAutostartDisable,
    kWindowStateSave,
    kWindowStateRestore,
    kWindowStateFilename,
    kOpenerOpenUrl,
    kNotificationIsPermissionGranted,
    kNotificationRequestPermission,
    kOsPlatform,
    kOsVersion,
    kOsArch,
    kOsLocale,
    kUpdaterCheck,
    kUpdaterDownload,
    kUpdaterInstall,
    kUpdaterDownloadAndInstall,
    kComposerList,
    kComposerSetEnabled,
    kComposerSetCap,
    kComposerKeep,
    kComposerPlayed,
    kComposerRemoveAll,
    kProcessExit,
    kProcessRestart,
};

// Events the host sends the page.
inline constexpr std::string_view kTrayPlayPauseEvent = "tray-play-pause";
inline constexpr std::string_view kAutoresumeOnBootEvent = "audio:autoresume-on-boot";
inline constexpr std::string_view kAutostartFirstEnableToastEvent = "autostart:first-enable-toast";
inline constexpr std::string_view kCrashLoopDetectedEvent = "app:crash-loop-detected";
// The composed tracks' list, the space they use or the composer's state changed (payload null).
inline constexpr std::string_view kComposerTracksChangedEvent = "composer:tracks-changed";

inline constexpr std::array kHostEvents{kTrayPlayPauseEvent, kAutoresumeOnBootEvent,
                                        kAutostartFirstEnableToastEvent, kCrashLoopDetectedEvent,
                                        kComposerTracksChangedEvent};

// Raises a host event for the page. Events raised during start-up, before the page listens, are kept by the
// page bridge until the page's first listener of each (shell::Bridge::emit_when_subscribed).
using RaiseHostEvent = std::function<void(std::string_view event)>;

}  // namespace calmeria::core
