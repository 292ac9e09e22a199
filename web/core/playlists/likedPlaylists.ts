/**
 * The curated playlists the shop likes (`calmeria:liked-playlists`): a module-level set with subscribers.
 * Another window's write replaces it; an unreadable value from there is ignored.
 */
import { useSyncExternalStore } from 'react';
import { STORAGE_KEYS, decodeTextList, readKey } from '../storage/keys';
import { onStorageKeyChange, parseJson, writeJson } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';

const TAG = '[likedPlaylists]';

let liked: ReadonlySet<string> = new Set(readKey('likedPlaylists'));
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

export function getLikedPlaylistIds(): ReadonlySet<string> {
  return liked;
}

export function subscribeLikedPlaylists(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Flips a playlist in the set, recording `playlist_liked` or `playlist_unliked` with its source. */
export function toggleLikedPlaylist(playlistId: string, source = 'unknown'): void {
  const wasLiked = liked.has(playlistId);
  recordUsageEvent(wasLiked ? 'playlist_unliked' : 'playlist_liked', { playlistId, source });
  const next = new Set(liked);
  if (wasLiked) next.delete(playlistId);
  else next.add(playlistId);
  liked = next;
  writeJson(STORAGE_KEYS.likedPlaylists, [...next], TAG);
  notify();
}

/** Adds a playlist to the set unless it is there already (following twice does not unfollow). */
export function addLikedPlaylist(playlistId: string, source = 'unknown'): void {
  if (!liked.has(playlistId)) toggleLikedPlaylist(playlistId, source);
}

/**
 * Replaces the whole set (the library migration seeds it this way): kept in memory at once, then stored.
 * Records no like event. Returns whether the storage took it.
 */
export function replaceLikedPlaylists(playlistIds: readonly string[]): boolean {
  liked = new Set(playlistIds);
  const stored = writeJson(STORAGE_KEYS.likedPlaylists, [...liked], TAG);
  notify();
  return stored;
}

/** Reloads the test seam: reads the stored set again. */
export function reloadLikedPlaylists(): void {
  liked = new Set(readKey('likedPlaylists'));
  notify();
}

export function useLikedPlaylists(): {
  liked: ReadonlySet<string>;
  toggle: (playlistId: string, source?: string) => void;
  isLiked: (playlistId: string) => boolean;
} {
  const set = useSyncExternalStore(subscribeLikedPlaylists, getLikedPlaylistIds, getLikedPlaylistIds);
  return { liked: set, toggle: toggleLikedPlaylist, isLiked: (id) => set.has(id) };
}

onStorageKeyChange(STORAGE_KEYS.likedPlaylists, (raw) => {
  const value = raw === null ? [] : parseJson(raw);
  if (!Array.isArray(value)) return;
  liked = new Set(decodeTextList(JSON.stringify(value)));
  notify();
});
