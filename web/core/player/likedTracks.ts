/**
 * The liked tracks (`calmeria:liked`), one set for the application. Each toggle records `track_liked`
 * and announces the change with the window event `calmeria:like-sync` (forwarded to the service by the
 * identity sync). Another window's write replaces the set; an unreadable value from there is ignored.
 */
import { STORAGE_KEYS, decodeIdList, readKey } from '../storage/keys';
import { onStorageKeyChange, parseJson, writeJson } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';

export const LIKE_SYNC_EVENT = 'calmeria:like-sync';

export interface LikeSyncDetail {
  trackId: number;
  action: 'add' | 'remove';
}

const TAG = '[liked]';

let liked: ReadonlySet<number> = new Set(readKey('liked'));
const listeners = new Set<() => void>();

function commit(next: ReadonlySet<number>): void {
  liked = next;
  for (const listener of [...listeners]) listener();
}

export function getLikedTracks(): ReadonlySet<number> {
  return liked;
}

export function subscribeLikedTracks(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function toggleLike(trackId: number): void {
  const wasLiked = liked.has(trackId);
  recordUsageEvent('track_liked', { trackId, action: wasLiked ? 'unlike' : 'like' });
  const next = new Set(liked);
  if (wasLiked) next.delete(trackId);
  else next.add(trackId);
  writeJson(STORAGE_KEYS.liked, [...next], TAG);
  commit(next);
  if (typeof window !== 'undefined') {
    const detail: LikeSyncDetail = { trackId, action: wasLiked ? 'remove' : 'add' };
    window.dispatchEvent(new CustomEvent(LIKE_SYNC_EVENT, { detail }));
  }
}

/** Test seam: reads the stored set again. */
export function reloadLikedTracks(): void {
  commit(new Set(readKey('liked')));
}

onStorageKeyChange(STORAGE_KEYS.liked, (raw) => {
  const value = raw === null ? [] : parseJson(raw);
  if (!Array.isArray(value)) return;
  commit(new Set(decodeIdList(JSON.stringify(value))));
});
