/**
 * The names of every host command, service operation and host event the player application uses, in one
 * place. Commands are snake_case; services are `service.operation`; events are `area:name`.
 */
export const HOST_COMMANDS = {
  getAppVersion: 'get_app_version',
  clearBootCrashes: 'clear_boot_crashes',
  restartWhenSoundReturns: 'restart_when_sound_returns',
} as const;

export const HOST_SERVICES = {
  autostartIsEnabled: 'autostart.is_enabled',
  autostartEnable: 'autostart.enable',
  autostartDisable: 'autostart.disable',
  storeLoad: 'store.load',
  storeGet: 'store.get',
  storeSet: 'store.set',
  storeSave: 'store.save',
  notificationIsPermissionGranted: 'notification.is_permission_granted',
  updaterCheck: 'updater.check',
  updaterDownloadAndInstall: 'updater.download_and_install',
  logWrite: 'log.write',
  composerList: 'composer.list',
  composerSetEnabled: 'composer.set_enabled',
  composerSetCap: 'composer.set_cap',
  composerKeep: 'composer.keep',
  composerPlayed: 'composer.played',
  composerRemoveAll: 'composer.remove_all',
} as const;

export const HOST_EVENTS = {
  firstEnableToast: 'autostart:first-enable-toast',
  crashLoopDetected: 'app:crash-loop-detected',
  autoresumeOnBoot: 'audio:autoresume-on-boot',
  trayPlayPause: 'tray-play-pause',
  composerTracksChanged: 'composer:tracks-changed',
} as const;

/** Window events through which the bridge hands host events to the player. */
export const WINDOW_EVENTS = {
  trayTogglePlayback: 'calmeria:tray-toggle-playback',
  autoresumeBoot: 'calmeria:autoresume-boot',
} as const;
