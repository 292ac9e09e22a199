import { STORAGE_KEYS } from '../storage/keys';
import { resetStorageBackendForTests } from '../storage/storage';
import { reloadUserPlaylists, userPlaylistActions } from '../playlists/userPlaylists';
import { setUsageEventSink } from '../usage/recorder';
import { decodeScheduleRecord, defaultScheduleRecord } from './scheduleRecord';
import {
  SCHEDULE_CHANGED_EVENT,
  getSchedule,
  reloadSchedule,
  removePlaylistFromSchedule,
  scheduleActions as ops,
  setScheduleClock,
  subscribeSchedule,
} from './useSchedule';

const T0 = 1_765_000_000_000;
let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};

beforeEach(() => {
  setScheduleClock(() => T0);
  ops.resetAll();
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
});

afterEach(() => {
  stopUsage();
  setScheduleClock(null);
});

const stored = () => JSON.parse(localStorage.getItem(STORAGE_KEYS.schedule) ?? 'null');
const days = () => getSchedule().sets.map((s) => s.days);

describe('reading the stored record', () => {
  it.each([
    ['nothing stored', null],
    ['text that is not JSON', '{"_v":1,'],
    ['a list', '[]'],
    ['a text', '"armed"'],
    ['another version', '{"_v":2,"sets":[],"engineState":"armed"}'],
    ['a version given as text', '{"_v":"1","sets":[]}'],
    ['sets that are not a list', '{"_v":1,"sets":{"a":{}},"engineState":"armed"}'],
  ])('%s gives the default record', (_case, raw) => {
    expect(decodeScheduleRecord(raw, T0)).toEqual(defaultScheduleRecord());
  });

  it('keeps what fits inside a readable record and drops the rest', () => {
    const raw = JSON.stringify({
      _v: 1,
      sets: [
        'not a set',
        { id: 7, days: [0] },
        null,
        {
          id: 'late',
          days: [5, 3, 3, 7, -1, 2.5, '1'],
          grid: { '05:00': 'a', '06:00': 'cafe-matin', '07:00': 3, '08:00': '', '24:00': 'b', '23:00': 'movement', x: 'c' },
          createdAt: 5,
          updatedAt: 'yesterday',
        },
        { id: 'none', days: 'Mon', grid: [] },
        { id: 'monday', days: [0], grid: null, createdAt: 1, updatedAt: 2 },
      ],
      lastLaunchedAt: '12:00',
      engineState: 'ARMED',
    });
    expect(decodeScheduleRecord(raw, T0)).toEqual({
      _v: 1,
      sets: [
        { id: 'monday', days: [0], grid: {}, createdAt: 1, updatedAt: 2 },
        { id: 'late', days: [3, 5], grid: { '06:00': 'cafe-matin', '08:00': '', '23:00': 'movement' }, createdAt: 5, updatedAt: T0 },
        { id: 'none', days: [], grid: {}, createdAt: T0, updatedAt: T0 },
      ],
      engineState: 'idle',
    });
  });

  it('keeps a numeric launch time and an armed engine', () => {
    expect(decodeScheduleRecord('{"_v":1,"sets":[],"lastLaunchedAt":42,"engineState":"armed"}')).toEqual({
      _v: 1,
      sets: [],
      lastLaunchedAt: 42,
      engineState: 'armed',
    });
  });

  it('replaces the record when another window writes the key', () => {
    const listener = vi.fn();
    const stop = subscribeSchedule(listener);
    const raw = JSON.stringify({ _v: 1, sets: [{ id: 'x', days: [6], grid: { '10:00': 'movement' } }], engineState: 'armed' });
    localStorage.setItem(STORAGE_KEYS.schedule, raw);
    window.dispatchEvent(new StorageEvent('storage', { key: STORAGE_KEYS.schedule, newValue: raw, storageArea: localStorage }));
    stop();
    expect(getSchedule().engineState).toBe('armed');
    expect(ops.getSetForDay(6)?.grid).toEqual({ '10:00': 'movement' });
    expect(listener).toHaveBeenCalled();
  });
});

describe('the schedule store', () => {
  it('adds a Monday–Tuesday set by taking those days from a Monday–Friday set', () => {
    const weekdays = ops.addSet([0, 1, 2, 3, 4]);
    setScheduleClock(() => T0 + 1000);
    const early = ops.addSet([1, 0, 0, 9, -1, 1.5, '3']);
    expect(getSchedule().sets.map((s) => [s.id, s.days, s.updatedAt])).toEqual([
      [early, [0, 1], T0 + 1000],
      [weekdays, [2, 3, 4], T0 + 1000],
    ]);
    expect(usage).toEqual([
      ['schedule_set_created', { setId: weekdays, days: [0, 1, 2, 3, 4] }],
      ['schedule_set_created', { setId: early, days: [0, 1] }],
    ]);
    expect(stored().sets[0].id).toBe(early);
  });

  it('moves a toggled day out of the set that had it, ignores bad days and unknown sets, and sorts by earliest day', () => {
    const weekend = ops.addSet([5, 6]);
    const empty = ops.addSet();
    expect(days()).toEqual([[5, 6], []]);
    ops.toggleDay(empty, 6);
    ops.toggleDay(empty, 0);
    expect(days()).toEqual([[0, 6], [5]]);
    ops.toggleDay(weekend, 5);
    expect(getSchedule().sets.map((s) => s.id)).toEqual([empty, weekend]);
    const before = getSchedule();
    ops.toggleDay(empty, 7);
    ops.toggleDay(empty, -1);
    ops.toggleDay('nope', 2);
    expect(getSchedule()).toBe(before);
    expect(ops.getSetForDay(6)?.id).toBe(empty);
    expect(ops.getSetForDay(3)).toBeNull();
  });

  it('paints and clears the 18 slots only, recording each change with its slot', () => {
    const id = ops.addSet([0]);
    usage = [];
    ops.paintCell(id, '05:00', 'cafe-matin');
    ops.paintCell(id, '24:00', 'cafe-matin');
    ops.setCell(id, '9:00', 'cafe-matin');
    ops.paintCell('unknown', '09:00', 'cafe-matin');
    expect(usage).toEqual([]);
    ops.paintCell(id, '09:00', 'cafe-matin');
    ops.paintCell(id, '10:00', 'movement');
    ops.clearCell(id, '09:00');
    expect(ops.getSetForDay(0)?.grid).toEqual({ '10:00': 'movement' });
    expect(usage).toEqual([
      ['schedule_grid_painted', { setId: id, hour: '09:00' }],
      ['schedule_grid_painted', { setId: id, hour: '10:00' }],
      ['schedule_grid_painted', { setId: id, hour: '09:00' }],
    ]);
  });

  it('stores, announces, then tells the subscribers, in that order', () => {
    const seen: string[] = [];
    const onEvent = () => seen.push(`event:${stored().sets.length}`);
    window.addEventListener(SCHEDULE_CHANGED_EVENT, onEvent);
    const stop = subscribeSchedule(() => seen.push(`subscriber:${getSchedule().sets.length}`));
    ops.addSet([2]);
    stop();
    window.removeEventListener(SCHEDULE_CHANGED_EVENT, onEvent);
    expect(seen).toEqual(['event:1', 'subscriber:1']);
  });

  it('arms on launch with the launch time, disarms, removes sets and resets', () => {
    const id = ops.addSet([0]);
    setScheduleClock(() => T0 + 5);
    ops.markLaunched();
    expect(getSchedule()).toMatchObject({ engineState: 'armed', lastLaunchedAt: T0 + 5 });
    expect(usage.at(-1)).toEqual(['schedule_launched', {}]);
    ops.setEngineState('idle');
    ops.removeSet(id);
    expect(stored()).toEqual({ _v: 1, sets: [], engineState: 'idle', lastLaunchedAt: T0 + 5 });
    ops.resetAll();
    expect(stored()).toEqual(defaultScheduleRecord());
  });

  it('keeps a change in memory and logs it when the storage refuses it', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const full = new DOMException('quota', 'QuotaExceededError');
    resetStorageBackendForTests({
      ...localStorage,
      getItem: (key: string) => localStorage.getItem(key),
      setItem: () => {
        throw full;
      },
    } as unknown as Storage);
    try {
      ops.addSet([4]);
    } finally {
      resetStorageBackendForTests();
    }
    expect(error).toHaveBeenCalledWith('[useSchedule] persist failed:', full);
    expect(ops.getSetForDay(4)).not.toBeNull();
  });

  it('empties the slots of a deleted user playlist in every set, touching only those sets', () => {
    reloadUserPlaylists();
    const mine = userPlaylistActions.create('Soirée maison', [2, 4]);
    const a = ops.addSet([0]);
    const b = ops.addSet([1]);
    const c = ops.addSet([2]);
    ops.paintCell(a, '09:00', mine.id);
    ops.paintCell(a, '10:00', 'cafe-matin');
    ops.paintCell(b, '18:00', mine.id);
    ops.paintCell(c, '18:00', 'movement');
    setScheduleClock(() => T0 + 99);
    userPlaylistActions.delete(mine.id);
    const sets = getSchedule().sets;
    expect(sets.map((s) => s.grid)).toEqual([{ '10:00': 'cafe-matin' }, {}, { '18:00': 'movement' }]);
    expect(sets.map((s) => s.updatedAt)).toEqual([T0 + 99, T0 + 99, T0]);
    const before = getSchedule();
    removePlaylistFromSchedule('never-placed');
    expect(getSchedule()).toBe(before);
  });

  it('reads the record again on demand, with the same fallbacks', () => {
    localStorage.setItem(STORAGE_KEYS.schedule, 'garbage');
    reloadSchedule();
    expect(getSchedule()).toEqual(defaultScheduleRecord());
  });
});
