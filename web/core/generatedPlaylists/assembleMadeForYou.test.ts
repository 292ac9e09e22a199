import { TRACKS, type Track } from '../tracks';
import { assembleMadeForYou, MADE_FOR_YOU_COUNT, type MadeForYouAnswers } from './assembleMadeForYou';
import { composedTracks } from './composedFixture';

const NIGHT = '2026-05-11';
const HOTEL: MadeForYouAnswers = {
  businessType: 'hotel',
  moods: ['cosy', 'sophistique'],
  energyLevel: 'equilibre',
  daypartMode: 'evolutive',
};
const energyOf = (ids: readonly number[], pool: readonly Track[]) =>
  ids.reduce((sum, id) => sum + pool.find((t) => t.id === id)!.energy, 0) / ids.length;

describe('made-for-you playlists', () => {
  it.each<[string, readonly Track[], MadeForYouAnswers]>([
    ['a hotel, catalogue alone', TRACKS, HOTEL],
    [
      'a gym with composed tracks',
      [...TRACKS, ...composedTracks(45)],
      { businessType: 'gym', moods: ['energique'], energyLevel: 'dynamique' },
    ],
    ['no answers at all', TRACKS, {}],
    ['a stable ambiance', TRACKS, { ...HOTEL, daypartMode: 'static' }],
  ])('%s: eight distinct playlists of every kind, the signature first', (_label, pool, answers) => {
    const playlists = assembleMadeForYou(pool, answers, NIGHT);
    expect(playlists).toHaveLength(MADE_FOR_YOU_COUNT);
    expect(new Set(playlists.map((p) => p.axes.kind))).toEqual(new Set(['signature', 'discoveries', 'wildcard', 'heures_creuses']));
    expect(playlists[0].axes).toEqual({ kind: 'signature' });
    expect(new Set(playlists.map((p) => p.id)).size).toBe(8);
    expect(new Set(playlists.map((p) => p.name)).size).toBe(8);
    for (const playlist of playlists) {
      expect(playlist.trackIds.length).toBeGreaterThanOrEqual(5);
      expect(playlist.trackCount).toBe(playlist.trackIds.length);
      expect(playlist.trackIds.every((id) => pool.some((t) => t.id === id))).toBe(true);
    }
    const dayparts = playlists.flatMap((p) => (p.axes.daypart ? [p.axes.daypart] : []));
    expect(dayparts).toEqual(answers.daypartMode === 'static' ? [] : ['morning', 'afternoon', 'evening']);
  });

  it('follows the answers: business type and energy move the signature', () => {
    const spa = assembleMadeForYou(TRACKS, { businessType: 'spa', moods: ['chill'], energyLevel: 'detente' }, NIGHT);
    const gym = assembleMadeForYou(TRACKS, { businessType: 'gym', moods: ['energique'], energyLevel: 'dynamique' }, NIGHT);
    expect(energyOf(gym[0].trackIds, TRACKS)).toBeGreaterThan(energyOf(spa[0].trackIds, TRACKS) + 25);
    expect(spa[0].name).not.toBe(gym[0].name);
    const calm = assembleMadeForYou(TRACKS, { ...HOTEL, energyLevel: 'detente' }, NIGHT);
    const lively = assembleMadeForYou(TRACKS, { ...HOTEL, energyLevel: 'dynamique' }, NIGHT);
    expect(energyOf(lively[0].trackIds, TRACKS)).toBeGreaterThan(energyOf(calm[0].trackIds, TRACKS));
  });

  it('never plays a style the shop excluded', () => {
    const playlists = assembleMadeForYou(TRACKS, { businessType: 'gym', moods: ['energique'], negativeFilters: ['electro_hard'] }, NIGHT);
    expect(playlists.flatMap((p) => p.trackIds)).not.toContain(8);
  });

  it('is the same for the same answers and night', () => {
    expect(assembleMadeForYou(TRACKS, HOTEL, NIGHT)).toEqual(assembleMadeForYou([...TRACKS].reverse(), HOTEL, NIGHT));
  });
});
