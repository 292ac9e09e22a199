/**
 * The listening history (`calmeria:history`): one list for the application, newest first, one entry per
 * track, at most 500 entries.
 */
import { HISTORY_LIMIT, STORAGE_KEYS, readKey, type HistoryEntry } from '../storage/keys';
import { removeKey, writeJson } from '../storage/storage';

const TAG = '[history]';

let history: readonly HistoryEntry[] = readKey('history');
const listeners = new Set<() => void>();

function commit(next: readonly HistoryEntry[]): void {
  history = next;
  for (const listener of [...listeners]) listener();
}

/** The history with `trackId` first: older entries of the same track go, the list is cut to 500. */
export function withPlayed(list: readonly HistoryEntry[], trackId: number, playedAt: number): HistoryEntry[] {
  return [{ trackId, playedAt }, ...list.filter((e) => e.trackId !== trackId)].slice(0, HISTORY_LIMIT);
}

export function logPlayed(trackId: number, playedAt: number = Date.now()): void {
  const next = withPlayed(history, trackId, playedAt);
  writeJson(STORAGE_KEYS.history, next, TAG);
  commit(next);
}

/** "Effacer l'historique": empties the list and removes its key. */
export function clearHistory(): void {
  removeKey(STORAGE_KEYS.history, TAG);
  commit([]);
}

export function getHistory(): readonly HistoryEntry[] {
  return history;
}

export function subscribeHistory(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Test seam: reads the stored list again. */
export function reloadHistory(): void {
  commit(readKey('history'));
}
