/**
 * Runs once when the entry module is evaluated, before the first render: records the desktop facts,
 * asks for notification permission and clears the boot-crash record 30 s after the page loaded. In an
 * ordinary browser the host calls fail quietly and the record holds "unknown" three times.
 */
import type { DesktopInfo } from './hostGlobals';
import { HOST_COMMANDS } from './hostCalls';
import { hostInvoke } from './ipc';
import { notificationPermissionGranted, requestNotificationPermission } from './notifications';
import { platformName, systemVersion } from './osInfo';

/** Delay after page load before the boot-crash record is cleared (ms). */
export const BOOT_CRASH_CLEARANCE_DELAY_MS = 30_000;

const UNKNOWN = 'unknown';

async function detectDesktopInfo(): Promise<DesktopInfo> {
  const info: DesktopInfo = { os: UNKNOWN, osVer: UNKNOWN, appVer: UNKNOWN };
  try {
    const [os, osVer, appVer] = await Promise.all([
      Promise.resolve().then(platformName),
      Promise.resolve().then(systemVersion),
      hostInvoke<string>(HOST_COMMANDS.getAppVersion),
    ]);
    Object.assign(info, { os, osVer, appVer: String(appVer) });
  } catch (error) {
    console.warn('[Desktop IPC] metadata detection failed', error);
  }
  return info;
}

async function askNotificationPermission(): Promise<void> {
  try {
    if (!(await notificationPermissionGranted())) await requestNotificationPermission();
  } catch (error) {
    console.warn('[Desktop IPC] notification permission failed', error);
  }
}

export async function bootstrapDesktopIpc(): Promise<void> {
  try {
    const info = await detectDesktopInfo();
    window.__CALMERIA_DESKTOP__ = info;
    console.info('[Desktop IPC] bootstrapped', info);
    // Not awaited: an unanswered permission request must not hold back the clearance.
    void askNotificationPermission();
    window.setTimeout(() => {
      hostInvoke(HOST_COMMANDS.clearBootCrashes).catch(() => {});
    }, BOOT_CRASH_CLEARANCE_DELAY_MS);
  } catch (error) {
    console.warn('[Desktop] IPC bootstrap failed', error);
  }
}
