/** The host bridge: the only module of the player application that knows the desktop host. */
export { IS_DESKTOP, isDesktopHost } from './detect';
export { hostInvoke, hostListen, type ListenOptions, type Unlisten } from './ipc';
export { autostartDisable, autostartEnable, autostartIsEnabled } from './autostart';
export { openSettingsStore, type JsonValue, type SettingsStoreHandle } from './settingsStore';
export { notificationPermissionGranted, requestNotificationPermission } from './notifications';
export { platformName, systemVersion } from './osInfo';
export { checkForUpdate, type AvailableUpdate } from './updateCheck';
export { bootstrapDesktopIpc } from './bootstrap';
export { HostBridge } from './HostBridge';
export {
  firstEnableAnnouncement,
  useFirstEnableToast,
  type AnnounceFirstEnable,
  type FirstEnableAnnouncement,
} from './useFirstEnableToast';
export { useAutoUpdate } from './useAutoUpdate';
export { useHostEvents } from './useHostEvents';
export { WINDOW_EVENTS } from './hostCalls';
export type { DesktopInfo, HostEvent } from './hostGlobals';
