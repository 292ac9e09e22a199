import { useEffect } from 'react';

import { isDesktopHost } from './detect';
import { checkForUpdate } from './updateCheck';

/** The first check runs this long after mounting (ms). */
export const FIRST_UPDATE_CHECK_DELAY_MS = 30_000;
/** Then a check runs at this interval (ms): 4 hours. */
export const UPDATE_CHECK_INTERVAL_MS = 14_400_000;

/**
 * Looks for an update and installs it at once, without asking; the new version runs from the next start.
 * Failures are logged; the next tick checks again.
 */
export async function checkAndInstallUpdate(): Promise<void> {
  try {
    const update = await checkForUpdate();
    if (!update?.available) return;
    await update.downloadAndInstall();
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    console.error('[useAutoUpdate] update failed:', message);
  }
}

/** Inside the host: checks 30 s after mounting, then every 4 hours. */
export function useAutoUpdate(): void {
  useEffect(() => {
    if (!isDesktopHost()) return;
    const first = window.setTimeout(() => void checkAndInstallUpdate(), FIRST_UPDATE_CHECK_DELAY_MS);
    const repeating = window.setInterval(() => void checkAndInstallUpdate(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      window.clearTimeout(first);
      window.clearInterval(repeating);
    };
  }, []);
}
