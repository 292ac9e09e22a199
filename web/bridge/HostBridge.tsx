import { useAutoUpdate } from './useAutoUpdate';
import { useFirstEnableToast, type AnnounceFirstEnable } from './useFirstEnableToast';
import { useHostEvents } from './useHostEvents';

/**
 * Mounted at the root beside the application (inside the router, outside its providers). Renders nothing;
 * inside the desktop host it hands the first-enable notice to `announceFirstEnable`, keeps the application
 * up to date and hands host events to the player. In an ordinary browser it does nothing.
 */
export function HostBridge({ announceFirstEnable }: { announceFirstEnable: AnnounceFirstEnable }): null {
  useFirstEnableToast(announceFirstEnable);
  useAutoUpdate();
  useHostEvents();
  return null;
}
