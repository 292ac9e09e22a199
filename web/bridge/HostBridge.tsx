import { useAutoUpdate } from './useAutoUpdate';
import { useFirstEnableToast } from './useFirstEnableToast';
import { useHostEvents } from './useHostEvents';

/**
 * Mounted at the root beside the application (inside the router, outside its providers). Renders nothing;
 * inside the desktop host it shows the first-enable notice, keeps the application up to date and hands
 * host events to the player. In an ordinary browser it does nothing.
 */
export function HostBridge(): null {
  useFirstEnableToast();
  useAutoUpdate();
  useHostEvents();
  return null;
}
