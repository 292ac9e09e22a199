/**
 * The shop's own playlists (`calmeria:user-playlists`): a module-level list, read once at load, written
 * back after every change, with subscribers. `useUserPlaylists` is the React view of it;
 * `getUserPlaylists` is the plain read for code outside any view (the schedule).
 */
import { useSyncExternalStore } from 'react';
import { STORAGE_KEYS, decodeObjectList } from '../storage/keys';
import { onStorageKeyChange, readText, writeJson } from '../storage/storage';
import { isCount, isFiniteNumber, type PlainObject } from '../storage/values';
import { recordUsageEvent } from '../usage/recorder';
import { makeLocalId } from './ids';

export interface UserPlaylist {
  id: string;
  name: string;
  description: string;
  cover: string | null;
  trackIds: number[];
  createdAt: number;
}

export type UserPlaylistPatch = Partial<Pick<UserPlaylist, 'name' | 'description' | 'cover'>>;

export const USER_PLAYLISTS_CHANGED_EVENT = 'calmeria:user-playlists-changed';
const TAG = '[useUserPlaylists]';

function uniqueIds(ids: readonly unknown[]): number[] {
  return [...new Set(ids.filter(isCount))];
}

function decodePlaylist(item: PlainObject): UserPlaylist | null {
  if (typeof item.id !== 'string' || item.id === '') return null;
  return {
    id: item.id,
    name: typeof item.name === 'string' ? item.name : '',
    description: typeof item.description === 'string' ? item.description : '',
    cover: typeof item.cover === 'string' ? item.cover : null,
    trackIds: Array.isArray(item.trackIds) ? uniqueIds(item.trackIds) : [],
    createdAt: isFiniteNumber(item.createdAt) ? item.createdAt : 0,
  };
}

/** The stored list; anything that is not a list of playlists reads as empty. */
export function readStoredUserPlaylists(): UserPlaylist[] {
  return decodeObjectList(readText(STORAGE_KEYS.userPlaylists)).flatMap((item) => {
    const playlist = decodePlaylist(item);
    return playlist ? [playlist] : [];
  });
}

let playlists: readonly UserPlaylist[] = readStoredUserPlaylists();
const listeners = new Set<() => void>();
const deletionListeners = new Set<(id: string) => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function commit(next: readonly UserPlaylist[]): void {
  playlists = next;
  writeJson(STORAGE_KEYS.userPlaylists, next, TAG);
  notify();
}

function updateOne(id: string, change: (playlist: UserPlaylist) => UserPlaylist): void {
  commit(playlists.map((p) => (p.id === id ? change(p) : p)));
}

/** Reads the list again from storage and tells the subscribers (another window changed it). */
export function reloadUserPlaylists(): void {
  playlists = readStoredUserPlaylists();
  notify();
}

/** The current list, outside any view. */
export function getUserPlaylists(): readonly UserPlaylist[] {
  return playlists;
}

export function subscribeUserPlaylists(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Called with the id of every deleted playlist (the schedule empties the cells that held it). */
export function onUserPlaylistDeleted(listener: (id: string) => void): () => void {
  deletionListeners.add(listener);
  return () => {
    deletionListeners.delete(listener);
  };
}

export const userPlaylistActions = {
  create(name: string, trackIds: readonly number[] = [], now: number = Date.now()): UserPlaylist {
    const playlist: UserPlaylist = {
      id: makeLocalId('pl', now),
      name,
      description: '',
      cover: null,
      trackIds: uniqueIds(trackIds),
      createdAt: now,
    };
    commit([playlist, ...playlists]);
    recordUsageEvent('playlist_created', { playlistId: playlist.id, name, trackCount: playlist.trackIds.length });
    return playlist;
  },
  rename(id: string, name: string): void {
    updateOne(id, (p) => ({ ...p, name }));
  },
  updateMeta(id: string, patch: UserPlaylistPatch): void {
    updateOne(id, (p) => {
      const next = { ...p };
      if ('name' in patch && typeof patch.name === 'string') next.name = patch.name;
      if ('description' in patch && typeof patch.description === 'string') next.description = patch.description;
      if ('cover' in patch) next.cover = patch.cover ?? null;
      return next;
    });
  },
  delete(id: string): void {
    commit(playlists.filter((p) => p.id !== id));
    for (const listener of [...deletionListeners]) {
      try {
        listener(id);
      } catch (error) {
        console.error(`${TAG} deletion listener failed:`, error);
      }
    }
  },
  addTrack(id: string, trackId: number): void {
    updateOne(id, (p) => (p.trackIds.includes(trackId) ? p : { ...p, trackIds: [...p.trackIds, trackId] }));
  },
  removeTrack(id: string, trackId: number): void {
    updateOne(id, (p) => ({ ...p, trackIds: p.trackIds.filter((t) => t !== trackId) }));
  },
  reorder(id: string, trackIds: readonly number[]): void {
    updateOne(id, (p) => ({ ...p, trackIds: uniqueIds(trackIds) }));
  },
  reorderPlaylists(ids: readonly string[]): void {
    const byId = new Map(playlists.map((p) => [p.id, p]));
    const front = ids.flatMap((id) => {
      const found = byId.get(id);
      return found ? [found] : [];
    });
    const listed = new Set(front.map((p) => p.id));
    commit([...front, ...playlists.filter((p) => !listed.has(p.id))]);
  },
};

export type UserPlaylistActions = typeof userPlaylistActions;

/** The live list and every operation on it. */
export function useUserPlaylists(): { playlists: readonly UserPlaylist[] } & UserPlaylistActions {
  const list = useSyncExternalStore(subscribeUserPlaylists, getUserPlaylists, getUserPlaylists);
  return { playlists: list, ...userPlaylistActions };
}

/** Another window's write of the key, and the same-window announcement, both reload the list. */
function listenForOutsideChanges(): void {
  onStorageKeyChange(STORAGE_KEYS.userPlaylists, reloadUserPlaylists);
  if (typeof window !== 'undefined') window.addEventListener(USER_PLAYLISTS_CHANGED_EVENT, reloadUserPlaylists);
}
listenForOutsideChanges();
