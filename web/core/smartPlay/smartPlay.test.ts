import { TRACKS, type Track } from '../tracks';
import {
  CAMELOT_COMPATIBLE,
  buildMoodArc,
  camelotNeighbours,
  currentDaypart,
  daypartOfHour,
  generatePlaylist,
  pickNextTrack,
  recencyPenalty,
  rerankMMR,
  scoreContext,
  scoreTransition,
  trackSimilarity,
  type SmartTrack,
} from './index';

const track = (id: number): Track => TRACKS.find((t) => t.id === id)!;
const ids = (list: readonly SmartTrack[]) => list.map((t) => t.id);
const HOUR = 60 * 60 * 1000;
const NOW = Date.UTC(2026, 5, 1, 12);
/** A random source that replays the given draws. */
const draws = (...values: number[]) => {
  let i = 0;
  return () => values[i++ % values.length];
};
const synthetic = (id: number, fields: Partial<SmartTrack> = {}): SmartTrack => ({
  id,
  artist: 'Calmeria AI',
  genre: 'lounge',
  subgenre: `sub-${id}`,
  bpm: 100,
  energy: 50,
  camelot: '8A',
  ...fields,
});

describe('camelotNeighbours', () => {
  it.each([
    ['8A', ['8A', '9A', '7A', '8B', '3A', '11A', '5A']],
    ['12B', ['12B', '1B', '11B', '12A', '7B', '3B', '9B']],
    ['1A', ['1A', '2A', '12A', '1B', '8A', '4A', '10A']],
    ['13A', []],
    ['8C', []],
    ['', []],
    ['0B', []],
    ['8a', []],
  ])('%s → %j', (code, expected) => {
    expect(camelotNeighbours(code)).toEqual(expected);
  });

  it('holds the 24 codes, each compatible with itself first', () => {
    expect(Object.keys(CAMELOT_COMPATIBLE)).toHaveLength(24);
    for (const [code, list] of Object.entries(CAMELOT_COMPATIBLE)) {
      expect(list).toHaveLength(7);
      expect(list[0]).toBe(code);
    }
  });
});

describe('scoreTransition', () => {
  it.each([
    [5, 2, 71], // 30·0.35 + 100·0.25 + 87.5·0.2 + 15 + 2.5 = 70.5, halves round up
    [2, 7, 71], // 35 + 0 + 18.5 + 15 + 2.5
    [2, 2, 98], // the default context of 50 caps every score at 97.5
  ])('track %i to track %i scores %i', (from, to, expected) => {
    expect(scoreTransition(track(from), track(to))).toBe(expected);
  });

  it('scores 71 between equal tempos, energies 30 and 25 and clashing keys', () => {
    expect(scoreTransition(synthetic(1, { energy: 30, camelot: '1A' }), synthetic(2, { energy: 25, camelot: '6B' }))).toBe(71);
  });

  it('reads the harmony as 30 from a malformed key', () => {
    const from = synthetic(1, { camelot: '13A' });
    expect(scoreTransition(from, synthetic(2, { camelot: '13A' }))).toBe(
      scoreTransition(synthetic(1, { camelot: '1A' }), synthetic(2, { camelot: '6B' })),
    );
  });

  it('takes the tempo of the outgoing track as the reference', () => {
    const a = synthetic(1, { bpm: 100 });
    const b = synthetic(2, { bpm: 103 });
    // Tempo 100 − 3/100·1500 = 55 against 100 − 3/103·1500 ≈ 56.3.
    expect(scoreTransition(a, b)).toBe(86);
    expect(scoreTransition(b, a)).toBe(87);
  });

  it('reads a missing or zero tempo as 100 and a zero energy as 50, and needs both tracks', () => {
    expect(scoreTransition(synthetic(1, { bpm: 0, energy: 0 }), synthetic(2))).toBe(98);
    expect(scoreTransition(synthetic(1, { bpm: undefined }), synthetic(2))).toBe(98);
    expect(scoreTransition(null, track(1))).toBe(0);
    expect(scoreTransition(track(1), undefined)).toBe(0);
  });

  it('weighs the history boost and the context', () => {
    expect(scoreTransition(track(2), track(2), { historyBoost: 0, contextScore: 0 })).toBe(80);
  });
});

describe('scoreContext', () => {
  it.each([
    ['cafe', 'morning', 10, 50],
    ['nightclub', 'night', 90, 50],
    [null, 'lunch', 10, 50],
    ['restaurant', 'morning', 30, 100],
    ['restaurant', 'lunch', 25, 50],
    ['restaurant', 'evening', undefined, 90],
    ['gym', 'night', 0, 0],
    ['spa', 'brunch', 50, 100], // an unknown daypart aims at 50
  ])('%s at %s with energy %s → %i', (business, daypart, energy, expected) => {
    expect(scoreContext(business, daypart, energy)).toBe(expected);
  });
});

describe('recencyPenalty', () => {
  it.each([
    ['an empty history', [], 0],
    ['a play just now', [{ trackId: 7, playedAt: NOW }], 50],
    ['a play two hours ago', [{ trackId: 7, playedAt: NOW - 2 * HOUR }], 25],
    ['a play four hours ago', [{ trackId: 7, playedAt: NOW - 4 * HOUR }], 12.5],
    ['plays of other tracks', [{ trackId: 3, playedAt: NOW }], 0],
    [
      'three plays just now',
      [
        { trackId: 7, playedAt: NOW },
        { trackId: 7, playedAt: NOW },
        { trackId: 7, playedAt: NOW },
      ],
      100,
    ],
  ])('%s costs %s', (_label, history, expected) => {
    expect(recencyPenalty(7, history, undefined, NOW)).toBeCloseTo(expected, 9);
  });

  it('counts a play without a time as played at the epoch', () => {
    expect(recencyPenalty(7, [{ trackId: 7 }], undefined, NOW)).toBeLessThan(1e-9);
  });
});

describe('trackSimilarity and rerankMMR', () => {
  it('averages tempo, energy and sub-genre likeness', () => {
    expect(trackSimilarity(track(2), track(7))).toBeCloseTo((0 + 92.5 + 0) / 3, 9);
    expect(trackSimilarity(synthetic(1, { subgenre: 'x' }), synthetic(2, { subgenre: 'x' }))).toBe(100);
    expect(trackSimilarity(synthetic(1, { subgenre: '' }), synthetic(2, { subgenre: '' }))).toBeCloseTo(200 / 3, 9);
  });

  it('returns short lists unchanged and at most k items', () => {
    expect(rerankMMR([])).toEqual([]);
    const one = [{ track: synthetic(1), score: 10 }];
    expect(rerankMMR(one)).toEqual(one);
    const many = Array.from({ length: 15 }, (_, i) => ({ track: synthetic(i + 1), score: 90 - i }));
    expect(rerankMMR(many, 0.7, 10)).toHaveLength(10);
  });

  it('lifts a different track above a near copy of the best one', () => {
    const best = { track: synthetic(1, { subgenre: 'house', bpm: 120, energy: 70 }), score: 90 };
    const copy = { track: synthetic(2, { subgenre: 'house', bpm: 120, energy: 70 }), score: 88 };
    const other = { track: synthetic(3, { subgenre: 'jazz', bpm: 90, energy: 30 }), score: 80 };
    // copy: 0.7·88 − 0.3·100 = 31.6; other: 0.7·80 − 0.3·0 = 56.
    expect(ids(rerankMMR([best, copy, other]).map((i) => i.track))).toEqual([1, 3, 2]);
    expect(ids(rerankMMR([best, copy, other], 1).map((i) => i.track))).toEqual([1, 2, 3]);
  });
});

describe('pickNextTrack', () => {
  const noExploration = { enableExploration: false, now: NOW };

  it('has nothing to pick from an empty or fully excluded list', () => {
    expect(pickNextTrack(track(1), [], [])).toBeNull();
    expect(pickNextTrack(track(1), [], [track(1)], noExploration)).toBeNull();
    expect(pickNextTrack(null, [], [track(1), track(2)], { excludeIds: [1, 2] })).toBeNull();
  });

  it('draws uniformly among the allowed tracks when nothing plays', () => {
    const allowed = TRACKS.filter((t) => t.id !== 1);
    expect(pickNextTrack(null, [], TRACKS, { excludeIds: [1], random: draws(0) })?.id).toBe(2);
    expect(pickNextTrack(null, [], TRACKS, { excludeIds: [1], random: draws(0.999) })?.id).toBe(11);
    expect(pickNextTrack(null, [], TRACKS, { excludeIds: [1], random: draws(0.5) })?.id).toBe(allowed[5].id);
  });

  it('picks the best transition and never the current track', () => {
    // From track 2 (7A, 78 BPM, energy 25): track 7 (7B) and track 5 (78 BPM) lead the field.
    const scores = TRACKS.filter((t) => t.id !== 2).map((t) => [t.id, scoreTransition(track(2), t)]);
    const best = Math.max(...scores.map(([, s]) => s));
    const picked = pickNextTrack(track(2), [], TRACKS, { ...noExploration, enableMMR: false });
    expect(scoreTransition(track(2), picked)).toBe(best);
    expect(picked?.id).toBe(scores.find(([, s]) => s === best)![0]);
  });

  it('excludes the five newest plays but only penalises older ones', () => {
    const candidates = [synthetic(1), synthetic(2), synthetic(3, { energy: 45 })];
    const current = synthetic(9);
    const recent = [10, 11, 12, 13, 14].map((id, i) => ({ trackId: id, playedAt: NOW - i * 1000 }));
    // Track 2 is the sixth newest: still a candidate.
    const history = [...recent, { trackId: 2, playedAt: NOW - 10 * 1000 }];
    expect(pickNextTrack(current, history, candidates, noExploration)?.id).toBe(1);
    // As the newest entry, track 1 is excluded outright.
    expect(pickNextTrack(current, [{ trackId: 1, playedAt: NOW }, ...recent], candidates, noExploration)?.id).toBe(2);
  });

  it('explores one time in ten, uniformly over the shortlist', () => {
    const candidates = Array.from({ length: 6 }, (_, i) => synthetic(i + 1, { energy: 50 - i * 4 }));
    const current = synthetic(9);
    const best = pickNextTrack(current, [], candidates, { ...noExploration, enableMMR: false })!;
    expect(best.id).toBe(1);
    expect(pickNextTrack(current, [], candidates, { enableMMR: false, random: draws(0.1) })?.id).toBe(1);
    expect(pickNextTrack(current, [], candidates, { enableMMR: false, random: draws(0.05, 0.99) })?.id).toBe(6);
  });

  it('narrows to the current sub-genre, then genre, when five tracks share it', () => {
    const current = synthetic(99, { subgenre: 'Deep', genre: 'house' });
    const sameSub = [1, 2, 3, 4, 5].map((id) => synthetic(id, { subgenre: 'Deep', genre: 'house', energy: 10 }));
    const better = synthetic(6, { subgenre: 'Other', genre: 'pop' });
    expect(pickNextTrack(current, [], [...sameSub, better], noExploration)?.subgenre).toBe('Deep');
    expect(pickNextTrack(current, [], [...sameSub.slice(1), better], noExploration)?.id).toBe(6);
  });

  it('drops an artist heard twice lately, except the house artist', () => {
    const current = synthetic(99);
    const guest = synthetic(1, { artist: 'Guest' });
    const house = synthetic(2, { artist: 'Calmeria AI', energy: 40 });
    const history = [
      { trackId: 20, playedAt: NOW - 1 },
      { trackId: 21, playedAt: NOW - 2 },
      { trackId: 22, playedAt: NOW - 3 },
      { trackId: 23, playedAt: NOW - 4 },
      { trackId: 24, playedAt: NOW - 5 },
      { trackId: 3, playedAt: NOW - 6 },
      { trackId: 4, playedAt: NOW - 7 },
    ];
    const playedGuests = [synthetic(3, { artist: 'Guest' }), synthetic(4, { artist: 'Guest' })];
    expect(pickNextTrack(current, history, [guest, house, ...playedGuests], noExploration)?.id).toBe(2);
    // Heard only once: kept.
    expect(pickNextTrack(current, history.slice(0, 6), [guest, house, ...playedGuests], noExploration)?.id).toBe(1);
  });

  it('skips the artist filter when the catalogue has a single artist', () => {
    const current = synthetic(99, { artist: 'Solo' });
    const history = [20, 21, 22, 23, 24, 3, 4].map((trackId, i) => ({ trackId, playedAt: NOW - i }));
    const soloBest = synthetic(1, { artist: 'Solo' });
    const anonymous = synthetic(2, { artist: '', energy: 40 });
    const playedSolo = [synthetic(3, { artist: 'Solo', energy: 20 }), synthetic(4, { artist: 'Solo', energy: 20 })];
    // One named artist (empty names do not count): the filter would have dropped track 1 for track 2.
    expect(pickNextTrack(current, history, [soloBest, anonymous, ...playedSolo], noExploration)?.id).toBe(1);
    const withGuest = [soloBest, anonymous, ...playedSolo, synthetic(5, { artist: 'Guest', energy: 10 })];
    expect(pickNextTrack(current, history, withGuest, noExploration)?.id).toBe(2);
  });
});

describe('generatePlaylist', () => {
  it('admits only lounge and chill tracks of a calm tempo for a restaurant, the closest to 40 first', () => {
    expect(ids(generatePlaylist(TRACKS, { businessType: 'restaurant' }))).toEqual([5, 2, 7]);
  });

  it('filters by the given genres instead of the business genres', () => {
    const list = generatePlaylist(TRACKS, { businessType: 'restaurant', genres: ['jazz-swing', 'bossa-nova'] });
    expect(ids(list).sort()).toEqual([1, 3]);
  });

  it('applies the daypart tempo ceiling and energy target, avoided ids and the length', () => {
    const morning = generatePlaylist(TRACKS, { timeOfDay: 'morning' });
    expect(morning.every((t) => t.bpm <= 100)).toBe(true);
    expect(morning[0].id).toBe(5); // energy 30, the morning target
    expect(generatePlaylist(TRACKS, { timeOfDay: 'morning', avoidIds: [5] })[0].id).not.toBe(5);
    expect(generatePlaylist(TRACKS, { maxTracks: 4 })).toHaveLength(4);
    expect(generatePlaylist(TRACKS, { businessType: 'spa', genres: ['edm'] })).toEqual([]);
  });

  it('chains each track to the best transition from the one before', () => {
    const list = generatePlaylist(TRACKS);
    expect(list).toHaveLength(11);
    for (let i = 1; i < list.length; i++) {
      const rest = list.slice(i);
      const best = Math.max(...rest.map((t) => scoreTransition(list[i - 1], t)));
      expect(scoreTransition(list[i - 1], list[i])).toBe(best);
    }
  });
});

describe('dayparts', () => {
  it.each([
    [5, 'night', 'morning'],
    [6, 'morning', 'morning'],
    [11, 'lunch', 'lunch'],
    [14, 'afternoon', 'afternoon'],
    [18, 'evening', 'evening'],
    [21, 'night', 'evening'],
    [22, 'night', 'night'],
    [0, 'night', 'night'],
  ])('at %i h: current %s, mood arc %s', (hour, current, arc) => {
    expect(currentDaypart(new Date(2026, 5, 1, hour, 30))).toBe(current);
    expect(daypartOfHour(hour)).toBe(arc);
  });
});

describe('buildMoodArc', () => {
  it.each([0, 7, 12, 19])('aims at energy 50 throughout for an unknown business (from %i h)', (hour) => {
    const arc = buildMoodArc(TRACKS, 'laverie', 4, new Date(2026, 5, 1, hour));
    expect(arc[0].id).toBe(10); // the only track at energy 50
    expect(ids(arc).sort((a, b) => a - b)).toEqual(ids(TRACKS));
  });

  it('follows the business curve: a spa opens on its calmest track', () => {
    expect(buildMoodArc(TRACKS, 'spa', 4, new Date(2026, 5, 1, 9))[0].id).toBe(2);
    expect(buildMoodArc(TRACKS, 'gym', 4, new Date(2026, 5, 1, 9))[0].id).toBe(8);
  });

  it('places each track once, at most one per step, and nothing from nothing', () => {
    expect(buildMoodArc([], 'bar')).toEqual([]);
    const many = Array.from({ length: 100 }, (_, i) => synthetic(i + 1, { energy: i }));
    const arc = buildMoodArc(many, 'bar', 2, new Date(2026, 5, 1, 20));
    expect(arc).toHaveLength(34);
    expect(new Set(ids(arc)).size).toBe(34);
  });

  it('after the first step, takes the best transition among tracks near the target', () => {
    const arc = buildMoodArc(TRACKS, 'restaurant', 4, new Date(2026, 5, 1, 12));
    const nearTarget = TRACKS.filter((t) => t.id !== arc[0].id && Math.abs(t.energy - 50) <= 12);
    const best = Math.max(...nearTarget.map((t) => scoreTransition(arc[0], t)));
    expect(scoreTransition(arc[0], arc[1])).toBe(best);
  });
});
