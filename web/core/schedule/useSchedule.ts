/**
 * The schedule store (`calmeria:schedule-v1`): a module-level record, read once at load, and every
 * operation on it. Each change is applied in memory, stored, announced with the window event
 * `calmeria:schedule-changed`, then told to the subscribers. Another window's write of the key replaces
 * the record. `useSchedule` is the React view of it.
 */
import { useSyncExternalStore } from 'react';
import { onUserPlaylistDeleted } from '../playlists/userPlaylists';
import { makeLocalId } from '../playlists/ids';
import { STORAGE_KEYS } from '../storage/keys';
import { onStorageKeyChange, readText, writeJson } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';
import {
  cleanDays,
  decodeScheduleRecord,
  defaultScheduleRecord,
  findSetForDay,
  isDay,
  isSlot,
  sortSets,
  type EngineState,
  type ScheduleRecord,
  type ScheduleSet,
} from './scheduleRecord';

export const SCHEDULE_CHANGED_EVENT = 'calmeria:schedule-changed';
const TAG = '[useSchedule]';

let clock: () => number = () => Date.now();
let record: ScheduleRecord = decodeScheduleRecord(readText(STORAGE_KEYS.schedule));
const listeners = new Set<() => void>();

/** Test seam: the time used for `updatedAt`, `createdAt` and `lastLaunchedAt`. */
export function setScheduleClock(next: (() => number) | null): void {
  clock = next ?? (() => Date.now());
}

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function commit(next: ScheduleRecord): void {
  record = next;
  writeJson(STORAGE_KEYS.schedule, next, TAG);
  if (typeof window !== 'undefined') {
    try {
      window.dispatchEvent(new CustomEvent(SCHEDULE_CHANGED_EVENT, { detail: next }));
    } catch (error) {
      console.error(`${TAG} change announcement failed:`, error);
    }
  }
  notify();
}

function commitSets(sets: ScheduleSet[]): void {
  commit({ ...record, sets: sortSets(sets) });
}

/** Reads the record again from storage and tells the subscribers (another window changed it). */
export function reloadSchedule(): void {
  record = decodeScheduleRecord(readText(STORAGE_KEYS.schedule), clock());
  notify();
}

export function getSchedule(): ScheduleRecord {
  return record;
}

export function subscribeSchedule(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export const scheduleActions = {
  /** Creates a set holding the given days (taken from every other set); returns its id. */
  addSet(days: readonly unknown[] = []): string {
    const now = clock();
    const kept = cleanDays(days);
    const others = record.sets.map((set) =>
      set.days.some((day) => kept.includes(day)) ? { ...set, days: set.days.filter((day) => !kept.includes(day)), updatedAt: now } : set,
    );
    const id = makeLocalId('set', now);
    commitSets([...others, { id, days: kept, grid: {}, createdAt: now, updatedAt: now }]);
    recordUsageEvent('schedule_set_created', { setId: id, days: kept });
    return id;
  },

  removeSet(setId: string): void {
    commitSets(record.sets.filter((set) => set.id !== setId));
  },

  /** Adds the day to the set (taking it from any other set) or removes it. */
  toggleDay(setId: string, day: number): void {
    if (!isDay(day)) return;
    const target = record.sets.find((set) => set.id === setId);
    if (!target) return;
    const now = clock();
    const adding = !target.days.includes(day);
    commitSets(
      record.sets.map((set) => {
        if (set.id === setId) {
          const days = adding ? [...set.days, day].sort((a, b) => a - b) : set.days.filter((d) => d !== day);
          return { ...set, days, updatedAt: now };
        }
        if (adding && set.days.includes(day)) return { ...set, days: set.days.filter((d) => d !== day), updatedAt: now };
        return set;
      }),
    );
  },

  /** Places a playlist at a slot, or empties the slot when none is given. */
  setCell(setId: string, slot: string, playlistId?: string | null): void {
    if (!isSlot(slot)) return;
    if (!record.sets.some((set) => set.id === setId)) return;
    const now = clock();
    commitSets(
      record.sets.map((set) => {
        if (set.id !== setId) return set;
        const grid = { ...set.grid };
        if (typeof playlistId === 'string') grid[slot] = playlistId;
        else delete grid[slot];
        return { ...set, grid, updatedAt: now };
      }),
    );
    recordUsageEvent('schedule_grid_painted', { setId, hour: slot });
  },

  paintCell(setId: string, slot: string, playlistId: string): void {
    scheduleActions.setCell(setId, slot, playlistId);
  },

  clearCell(setId: string, slot: string): void {
    scheduleActions.setCell(setId, slot, null);
  },

  /** Records the launch time and arms the schedule. */
  markLaunched(): void {
    commit({ ...record, lastLaunchedAt: clock(), engineState: 'armed' });
    recordUsageEvent('schedule_launched', {});
  },

  setEngineState(engineState: EngineState): void {
    commit({ ...record, engineState });
  },

  resetAll(): void {
    commit(defaultScheduleRecord());
  },

  getSetForDay(day: number): ScheduleSet | null {
    return findSetForDay(record.sets, day);
  },
};

export type ScheduleActions = typeof scheduleActions;

/** Empties every slot, in every set, that names the playlist (a user playlist was deleted). */
export function removePlaylistFromSchedule(playlistId: string): void {
  const id = String(playlistId);
  const now = clock();
  let changed = false;
  const sets = record.sets.map((set) => {
    const entries = Object.entries(set.grid);
    const kept = entries.filter(([, value]) => String(value) !== id);
    if (kept.length === entries.length) return set;
    changed = true;
    return { ...set, grid: Object.fromEntries(kept), updatedAt: now };
  });
  if (changed) commitSets(sets);
}

export interface ScheduleValue extends ScheduleActions {
  sets: readonly ScheduleSet[];
  lastLaunchedAt: number | undefined;
  engineState: EngineState;
}

/** The live record and every operation on it. */
export function useSchedule(): ScheduleValue {
  const current = useSyncExternalStore(subscribeSchedule, getSchedule, getSchedule);
  return {
    sets: current.sets,
    lastLaunchedAt: current.lastLaunchedAt,
    engineState: current.engineState,
    ...scheduleActions,
  };
}

function connect(): void {
  onStorageKeyChange(STORAGE_KEYS.schedule, reloadSchedule);
  onUserPlaylistDeleted(removePlaylistFromSchedule);
}
connect();
