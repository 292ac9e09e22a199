// What the schedule plays, hour by hour, on an injected clock (fake timers and system time).
import type { Mock } from 'vitest';
import { reloadUserPlaylists, userPlaylistActions, getUserPlaylists } from '../playlists/userPlaylists';
import { CURATED_PLAYLISTS, TRACKS, type Track } from '../tracks';
import { applyComposerListing, resetComposedCatalogue } from '../composed/composedCatalogue';
import { hostComposedTrack } from '../composed/testing/composedFixtures';
import { allTracks } from '../tracks';
import { applyScheduleNow, endOfPlaylistRun, NO_SCHEDULE_TODAY, resolveScheduledTracks, type ScheduleSources } from './applyScheduleNow';
import { ScheduleRunner } from './scheduleRunner';
import { getSchedule, scheduleActions as ops } from './useSchedule';

// Monday 14 December 2026 … Sunday 20 December 2026, local time.
const at = (day: number, hour: number, minute = 0, second = 0) => new Date(2026, 11, 14 + day, hour, minute, second);
const MON = 0;
const FRI = 4;
const SAT = 5;

const sources: ScheduleSources = {
  getSetForDay: ops.getSetForDay,
  catalogue: TRACKS,
  curated: CURATED_PLAYLISTS,
  userPlaylists: getUserPlaylists,
};

function fakePlayer() {
  const starts: number[][] = [];
  let playlist: Track[] = [];
  return {
    starts,
    port: {
      setPlaylist: (list: Track[]) => {
        playlist = list;
      },
      playTrack: (track: Track, list: readonly Track[], index: number) => {
        expect(list).toEqual(playlist);
        expect([track, index]).toEqual([list[0], 0]);
        starts.push(list.map((t) => t.id));
      },
    },
  };
}

function paint(setId: string, grid: Record<string, string>) {
  for (const [slot, id] of Object.entries(grid)) ops.paintCell(setId, slot, id);
}

const CAFE = [1, 3, 5, 7, 11];
const SOIR = CURATED_PLAYLISTS.find((p) => p.id === 'soir-elegance')!
  .trackIds.slice()
  .sort((a, b) => a - b);
const MOVEMENT = CURATED_PLAYLISTS.find((p) => p.id === 'movement')!
  .trackIds.slice()
  .sort((a, b) => a - b);

beforeEach(() => {
  ops.resetAll();
  reloadUserPlaylists();
});

describe('applyScheduleNow', () => {
  beforeEach(() => {
    const weekdays = ops.addSet([0, 1, 2, 3, 4]);
    paint(weekdays, { '09:00': 'cafe-matin', '10:00': 'unknown-list', '11:00': '' });
  });

  it('plays cafe-matin (tracks 1, 5, 3, 7, 11) in catalogue order from its first track', () => {
    const player = fakePlayer();
    const result = applyScheduleNow(at(MON, 9, 15), null, sources, player.port);
    expect(player.starts).toEqual([CAFE]);
    expect(result).toMatchObject({ outcome: { kind: 'started', playlistId: 'cafe-matin' }, lastStartedId: 'cafe-matin' });
  });

  it.each([
    ['the playlist already started', at(MON, 9, 40), 'cafe-matin', { kind: 'unchanged', slotPlaylistId: 'cafe-matin' }],
    ['a deleted or unknown playlist, without a notice', at(MON, 10), null, { kind: 'unchanged', slotPlaylistId: null }],
    ['a slot stored empty', at(MON, 11), null, { kind: 'unchanged', slotPlaylistId: null }],
    ['a slot never painted', at(MON, 12), null, { kind: 'unchanged', slotPlaylistId: null }],
    ['an hour without slot (05:30)', at(MON, 5, 30), null, { kind: 'unchanged', slotPlaylistId: null }],
    ['a day no set holds', at(SAT, 9), null, { kind: 'no-set', notice: NO_SCHEDULE_TODAY }],
  ])('changes nothing for %s', (_case, now, last, outcome) => {
    const player = fakePlayer();
    const result = applyScheduleNow(now, last, sources, player.port);
    expect(player.starts).toEqual([]);
    expect(result).toEqual({ outcome, lastStartedId: last });
  });

  it('ends the day in the hour after midnight: the last playlist is forgotten, the schedule stays armed', () => {
    ops.markLaunched();
    const player = fakePlayer();
    expect(applyScheduleNow(at(MON, 0, 30), 'cafe-matin', sources, player.port)).toEqual({
      outcome: { kind: 'day-ended' },
      lastStartedId: null,
    });
    expect(player.starts).toEqual([]);
    expect(getSchedule().engineState).toBe('armed');
  });

  it('plays a user playlist by its tracks in catalogue order', () => {
    const mine = userPlaylistActions.create('Maison', [9, 2, 4]);
    ops.paintCell(ops.getSetForDay(MON)!.id, '14:00', mine.id);
    const player = fakePlayer();
    applyScheduleNow(at(MON, 14), null, sources, player.port);
    expect(player.starts).toEqual([[2, 4, 9]]);
  });

  it('finds where a run of the same playlist ends', () => {
    const set = ops.getSetForDay(MON)!;
    ops.paintCell(set.id, '22:00', 'movement');
    ops.paintCell(set.id, '23:00', 'movement');
    const fresh = ops.getSetForDay(MON)!;
    expect(endOfPlaylistRun(fresh, at(MON, 9, 10), 'cafe-matin')).toEqual(at(MON, 10));
    expect(endOfPlaylistRun(fresh, at(MON, 22, 10), 'movement')).toEqual(at(MON + 1, 0));
    expect(endOfPlaylistRun(fresh, at(MON, 12), 'cafe-matin')).toBeNull();
  });
});

describe('the runner', () => {
  let player: ReturnType<typeof fakePlayer>;
  let loop: { startUnattendedLoop: Mock<(until: number) => void>; setUnattendedLoopEnd: Mock<(until: number | null) => void> };
  let applied: Date[];
  let page: EventTarget & { visibilityState: DocumentVisibilityState };

  function makeRunner() {
    return new ScheduleRunner({
      apply: (now, last) => {
        applied.push(now);
        return applyScheduleNow(now, last, sources, player.port);
      },
      getSetForDay: ops.getSetForDay,
      loop,
      page,
    });
  }

  beforeEach(() => {
    vi.useFakeTimers();
    player = fakePlayer();
    loop = { startUnattendedLoop: vi.fn<(until: number) => void>(), setUnattendedLoopEnd: vi.fn<(until: number | null) => void>() };
    applied = [];
    page = Object.assign(new EventTarget(), { visibilityState: 'visible' as DocumentVisibilityState });
    const weekdays = ops.addSet([0, 1, 2, 3, 4]);
    paint(weekdays, {
      '09:00': 'cafe-matin',
      '10:00': 'soir-elegance',
      '11:00': 'soir-elegance',
      '13:00': 'cafe-matin',
      '23:00': 'movement',
    });
    const saturday = ops.addSet([5]);
    paint(saturday, { '06:00': 'soir-elegance', '07:00': 'cafe-matin' });
  });

  afterEach(() => {
    vi.useRealTimers();
  });

  it('starts the slot at once, switches at each full hour, and does not restart the same playlist', () => {
    vi.setSystemTime(at(MON, 9, 58, 30));
    const runner = makeRunner();
    runner.start();
    expect(player.starts).toEqual([CAFE]);
    expect(loop.startUnattendedLoop).toHaveBeenLastCalledWith(at(MON, 10).getTime());

    vi.advanceTimersByTime(89_999);
    expect(player.starts).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(player.starts).toEqual([CAFE, SOIR]);
    expect(loop.startUnattendedLoop).toHaveBeenLastCalledWith(at(MON, 12).getTime());

    vi.advanceTimersByTime(3_600_000); // 11:00, same playlist: the loop's end is kept, nothing restarts
    expect(player.starts).toHaveLength(2);
    expect(loop.setUnattendedLoopEnd).toHaveBeenLastCalledWith(at(MON, 12).getTime());
    vi.advanceTimersByTime(3_600_000); // 12:00, an empty slot: the music is left alone
    expect(player.starts).toHaveLength(2);
    vi.advanceTimersByTime(3_600_000);
    expect(player.starts).toEqual([CAFE, SOIR, CAFE]);
    // Woken every minute, it applied once at the start and once per hour boundary.
    expect(applied.map((d) => d.getHours())).toEqual([9, 10, 11, 12, 13]);
    runner.stop();
    expect(loop.setUnattendedLoopEnd).toHaveBeenLastCalledWith(null);
  });

  it('runs across the night into the next day’s set, without a set on Sunday', () => {
    vi.setSystemTime(at(FRI, 23, 30));
    ops.markLaunched();
    const runner = makeRunner();
    runner.start();
    expect(player.starts).toEqual([MOVEMENT]);
    vi.advanceTimersByTime(30 * 60_000); // Saturday 00:00
    expect(loop.setUnattendedLoopEnd).toHaveBeenLastCalledWith(null);
    expect(getSchedule().engineState).toBe('armed');
    vi.advanceTimersByTime(6 * 3_600_000); // Saturday 06:00
    expect(player.starts).toEqual([MOVEMENT, SOIR]);
    vi.advanceTimersByTime(3_600_000);
    expect(player.starts).toEqual([MOVEMENT, SOIR, CAFE]);
    vi.advanceTimersByTime(41 * 3_600_000); // the rest of Saturday, all Sunday (no set): Monday 00:00
    expect(player.starts).toHaveLength(3);
    vi.advanceTimersByTime(9 * 3_600_000); // Monday 09:00
    expect(player.starts).toEqual([MOVEMENT, SOIR, CAFE, CAFE]);
    expect(applied.at(-1)).toEqual(at(MON + 7, 9));
    runner.stop();
  });

  it('follows the wall clock when it jumps, and re-checks when the page is shown again', () => {
    vi.setSystemTime(at(MON, 9, 30));
    const runner = makeRunner();
    runner.start();
    vi.setSystemTime(at(MON, 13, 5)); // clock set forward (or a wake from sleep)
    vi.advanceTimersByTime(60_000);
    // 13:00 holds the playlist still playing since 09:00: it goes on, looping until 14:00.
    expect(applied.map((d) => d.getHours())).toEqual([9, 13]);
    expect(player.starts).toEqual([CAFE]);
    expect(loop.setUnattendedLoopEnd).toHaveBeenLastCalledWith(at(MON, 14).getTime());

    vi.setSystemTime(at(MON, 10, 20)); // set back
    page.visibilityState = 'hidden';
    page.dispatchEvent(new Event('visibilitychange'));
    expect(applied).toHaveLength(2);
    page.visibilityState = 'visible';
    page.dispatchEvent(new Event('visibilitychange'));
    expect(player.starts.at(-1)).toEqual(SOIR);
    expect(applied.map((d) => d.getHours())).toEqual([9, 13, 10]);
    runner.stop();
    page.dispatchEvent(new Event('visibilitychange'));
    vi.advanceTimersByTime(5 * 3_600_000);
    expect(applied).toHaveLength(3);
  });

  it('a fresh start plays the current slot from its first track again, even when it already played', () => {
    vi.setSystemTime(at(MON, 9, 10));
    const first = makeRunner();
    first.start();
    first.stop();
    const second = makeRunner();
    second.start();
    expect(player.starts).toEqual([CAFE, CAFE]);
    second.stop();
  });
});

describe('compositions in the schedule', () => {
  afterEach(() => resetComposedCatalogue());

  it('a curated slot plays its own tracks in catalogue order, then the compositions that fit it; a user playlist only its own', () => {
    // Café du Matin: jazz-swing, lounge, chill from 70 to 95 BPM.
    const fits = hostComposedTrack(1, 3, { bpm: 80 });
    const tooFast = hostComposedTrack(1, 4, { bpm: 96 });
    const otherGenre = hostComposedTrack(7, 1, { bpm: 90 });
    applyComposerListing({ tracks: [fits, tooFast, otherGenre] });
    const withComposed = { ...sources, catalogue: allTracks() };
    expect(resolveScheduledTracks('cafe-matin', withComposed).map((t) => t.id)).toEqual([...CAFE, fits.id]);

    const own = userPlaylistActions.create('Ma liste', [otherGenre.id, 2]);
    expect(resolveScheduledTracks(String(own.id), withComposed).map((t) => t.id)).toEqual([2, otherGenre.id]);
  });
});
