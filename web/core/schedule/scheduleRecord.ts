/**
 * The schedule record stored under `calmeria:schedule-v1`: its shape, the fixed vocabularies (the 18
 * hourly slots, the weekdays Monday = 0 … Sunday = 6), the reading of a stored value with every fallback,
 * and the small pure helpers the store, the runner and the view share.
 */
import { parseJson } from '../storage/storage';
import { isFiniteNumber, isPlainObject } from '../storage/values';

/** "06:00" … "23:00": the hours that carry a slot. Hours 00 to 05 have none. */
export const SCHEDULE_SLOTS: readonly string[] = Object.freeze(
  Array.from({ length: 18 }, (_, i) => `${String(i + 6).padStart(2, '0')}:00`),
);

const SLOT_SET: ReadonlySet<string> = new Set(SCHEDULE_SLOTS);

/** Labels of the days, Monday first. */
export const DAY_LABELS: readonly string[] = Object.freeze(['Lun', 'Mar', 'Mer', 'Jeu', 'Ven', 'Sam', 'Dim']);

export type EngineState = 'idle' | 'armed';

export interface ScheduleSet {
  id: string;
  /** Ascending, no duplicates, each 0 to 6. */
  days: number[];
  /** Slot → playlist id; an absent slot leaves the music as it is. */
  grid: Record<string, string>;
  createdAt: number;
  updatedAt: number;
}

export interface ScheduleRecord {
  _v: 1;
  sets: ScheduleSet[];
  lastLaunchedAt?: number;
  engineState: EngineState;
}

export function defaultScheduleRecord(): ScheduleRecord {
  return { _v: 1, sets: [], engineState: 'idle' };
}

export function isSlot(value: unknown): value is string {
  return typeof value === 'string' && SLOT_SET.has(value);
}

export function isDay(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 6;
}

/** The days of a list that are integers 0 to 6, without duplicates, ascending; a non-list gives none. */
export function cleanDays(value: unknown): number[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter(isDay))].sort((a, b) => a - b);
}

/** Sets ordered by their earliest day; a set without days counts as day 7. The sort is stable. */
export function sortSets(sets: readonly ScheduleSet[]): ScheduleSet[] {
  const key = (set: ScheduleSet) => (set.days.length > 0 ? Math.min(...set.days) : 7);
  return [...sets].sort((a, b) => key(a) - key(b));
}

function decodeGrid(value: unknown): Record<string, string> {
  const grid: Record<string, string> = {};
  if (!isPlainObject(value)) return grid;
  for (const [slot, playlistId] of Object.entries(value)) {
    if (isSlot(slot) && typeof playlistId === 'string') grid[slot] = playlistId;
  }
  return grid;
}

function decodeSet(value: unknown, now: number): ScheduleSet | null {
  if (!isPlainObject(value) || typeof value.id !== 'string') return null;
  return {
    id: value.id,
    days: cleanDays(value.days),
    grid: decodeGrid(value.grid),
    createdAt: isFiniteNumber(value.createdAt) ? value.createdAt : now,
    updatedAt: isFiniteNumber(value.updatedAt) ? value.updatedAt : now,
  };
}

/**
 * The record a stored text stands for. Anything unreadable gives the default record; inside a readable
 * record, the parts that do not fit are dropped and the rest is kept. Never throws.
 */
export function decodeScheduleRecord(raw: string | null, now: number = Date.now()): ScheduleRecord {
  const value = parseJson(raw);
  if (!isPlainObject(value) || value._v !== 1 || !Array.isArray(value.sets)) return defaultScheduleRecord();
  const sets = value.sets.flatMap((item) => {
    const set = decodeSet(item, now);
    return set ? [set] : [];
  });
  const record: ScheduleRecord = {
    _v: 1,
    sets: sortSets(sets),
    engineState: value.engineState === 'armed' ? 'armed' : 'idle',
  };
  if (typeof value.lastLaunchedAt === 'number') record.lastLaunchedAt = value.lastLaunchedAt;
  return record;
}

/** The first set, in record order, that holds the day. */
export function findSetForDay(sets: readonly ScheduleSet[], day: number): ScheduleSet | null {
  return sets.find((set) => set.days.includes(day)) ?? null;
}

/** The local weekday with Monday = 0 … Sunday = 6. */
export function dayIndexOf(date: Date): number {
  return (date.getDay() + 6) % 7;
}

/** The local hour on two digits followed by ":00" ("05:00" at 05:30, though no slot has it). */
export function hourKeyOf(date: Date): string {
  return `${String(date.getHours()).padStart(2, '0')}:00`;
}

/** Milliseconds from `date` to minute 0, second 0 of the next local hour (daylight-saving aware). */
export function msUntilNextHour(date: Date): number {
  const next = new Date(date.getFullYear(), date.getMonth(), date.getDate(), date.getHours() + 1, 0, 0, 0);
  return Math.max(0, next.getTime() - date.getTime());
}

/** True when both times fall on the same local date. */
export function isSameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}
