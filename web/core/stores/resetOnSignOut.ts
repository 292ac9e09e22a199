/**
 * What signing out clears on this device: the interface and player stores go back to their defaults and
 * their keys (`calmeria:ui`, `calmeria:player`) are removed, so the next person starts from a clean player.
 */
import { STORAGE_KEYS } from '../storage/keys';
import { removeKey } from '../storage/storage';
import { useUIStore } from './uiStore';
import { usePlayerStore } from './playerStore';

export function resetStoresOnSignOut(): void {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
  // The resets above write default envelopes; the keys go after them.
  removeKey(STORAGE_KEYS.ui, '[signOut]');
  removeKey(STORAGE_KEYS.player, '[signOut]');
}
