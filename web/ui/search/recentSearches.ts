/**
 * The recent searches of the home page's search bar (`calmeria:recent-searches`): newest first, at most
 * ten, no two equal ignoring case. A module-level list with subscribers, written back after every change;
 * another window's write replaces it.
 */
import { useSyncExternalStore } from 'react';
import { RECENT_SEARCHES_LIMIT, STORAGE_KEYS, decodeRecentSearches, readKey } from '../../core/storage/keys';
import { onStorageKeyChange, writeJson } from '../../core/storage/storage';

const TAG = '[recentSearches]';

/** The list with `query` added: trimmed, any entry equal ignoring case removed, put first, cut to ten. */
export function withRecentSearch(list: readonly string[], query: string): string[] {
  const entry = query.trim();
  if (entry === '') return [...list];
  const folded = entry.toLowerCase();
  return [entry, ...list.filter((item) => item.toLowerCase() !== folded)].slice(0, RECENT_SEARCHES_LIMIT);
}

/** The list without the entries equal to `query` exactly. */
export function withoutRecentSearch(list: readonly string[], query: string): string[] {
  return list.filter((item) => item !== query);
}

let recents: readonly string[] = readKey('recentSearches');
const listeners = new Set<() => void>();

function commit(next: readonly string[]): void {
  if (next.length === recents.length && next.every((item, index) => item === recents[index])) return;
  recents = next;
  writeJson(STORAGE_KEYS.recentSearches, next, TAG);
  for (const listener of [...listeners]) listener();
}

export function getRecentSearches(): readonly string[] {
  return recents;
}

export function subscribeRecentSearches(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function addRecentSearch(query: string): void {
  commit(withRecentSearch(recents, query));
}

export function removeRecentSearch(query: string): void {
  commit(withoutRecentSearch(recents, query));
}

/** Test seam: reads the stored list again. */
export function reloadRecentSearches(): void {
  recents = readKey('recentSearches');
  for (const listener of [...listeners]) listener();
}

export function useRecentSearches(): readonly string[] {
  return useSyncExternalStore(subscribeRecentSearches, getRecentSearches, getRecentSearches);
}

onStorageKeyChange(STORAGE_KEYS.recentSearches, (raw) => {
  recents = decodeRecentSearches(raw);
  for (const listener of [...listeners]) listener();
});
