/**
 * The banned tracks (`calmeria:banned`): kept and listed in the library, emptied entry by entry. No
 * action of the application adds a ban and the player's choices do not consult the list.
 */
import { useSyncExternalStore } from 'react';
import { STORAGE_KEYS, readKey } from '../storage/keys';
import { writeJson } from '../storage/storage';

let banned: readonly number[] = readKey('banned');
const listeners = new Set<() => void>();

export function getBannedTracks(): readonly number[] {
  return banned;
}

export function subscribeBannedTracks(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function unbanTrack(trackId: number): void {
  banned = banned.filter((id) => id !== trackId);
  writeJson(STORAGE_KEYS.banned, banned, '[banned]');
  for (const listener of [...listeners]) listener();
}

/** Test seam: reads the stored list again. */
export function reloadBannedTracks(): void {
  banned = readKey('banned');
  for (const listener of [...listeners]) listener();
}

/** The banned track ids, as the library lists them. */
export function useBannedTracks(): readonly number[] {
  return useSyncExternalStore(subscribeBannedTracks, getBannedTracks, getBannedTracks);
}
