/** The update check; the updater module is loaded only when a check first runs. */
import type { AvailableUpdate } from './updater';

export type { AvailableUpdate } from './updater';

/** Nothing when there is no update, or the update with its download-and-install operation. */
export async function checkForUpdate(): Promise<AvailableUpdate | null> {
  const { check } = await import('./updater');
  return check();
}
