import { TRACKS, type Track } from '../tracks';
import { BUSINESS_PROFILES, GENERATED_BUSINESS_TYPES, GENERATED_DAYPARTS, GENERATED_MOODS } from './axes';
import { assembleCatalogue, type LocalGeneratedPlaylist } from './assembleCatalogue';
import { composedTracks } from './composedFixture';

const COMPOSED = composedTracks(60);
const POOLS: [string, readonly Track[]][] = [
  ['the catalogue alone', TRACKS],
  ['the catalogue and 60 composed tracks', [...TRACKS, ...COMPOSED]],
];

const meanEnergy = (playlist: LocalGeneratedPlaylist, pool: readonly Track[]) => {
  const byId = new Map(pool.map((track) => [track.id, track]));
  return playlist.trackIds.reduce((sum, id) => sum + byId.get(id)!.energy, 0) / playlist.trackIds.length;
};

describe.each(POOLS)('the catalogue generated from %s', (_label, pool) => {
  const night = assembleCatalogue(pool, '2026-05-11');

  it('holds playlists the library can show, over every business type', () => {
    expect(new Set(night.map((p) => p.axes.businessType))).toEqual(new Set(GENERATED_BUSINESS_TYPES));
    for (const playlist of night) {
      expect(GENERATED_MOODS).toContain(playlist.axes.mood);
      expect(GENERATED_DAYPARTS).toContain(playlist.axes.daypart);
      expect(playlist.trackCount).toBe(playlist.trackIds.length);
      expect(playlist.trackIds.length).toBeGreaterThanOrEqual(5);
      expect(new Set(playlist.trackIds).size).toBe(playlist.trackIds.length);
      expect(playlist.trackIds.every((id) => pool.some((track) => track.id === id))).toBe(true);
      expect(new Date(playlist.generatedAt).getDate()).toBe(11);
      // A picture of one of its own tracks, else the name's gradient.
      if (playlist.coverStrategy === 'track') {
        expect(playlist.trackIds.map((id) => pool.find((t) => t.id === id)!.cover)).toContain(playlist.coverUrl);
      } else expect(playlist.coverUrl).toBeNull();
    }
    expect(new Set(night.map((p) => p.name)).size).toBe(night.length);
    expect(new Set(night.map((p) => p.id)).size).toBe(night.length);
  });

  it('fits its tracks to the business: the gym plays louder than the spa', () => {
    const mean = (type: string) => {
      const own = night.filter((p) => p.axes.businessType === type);
      return own.reduce((sum, p) => sum + meanEnergy(p, pool), 0) / own.length;
    };
    expect(mean('gym')).toBeGreaterThan(mean('spa') + 20);
    const spa = night.filter((p) => p.axes.businessType === 'spa');
    for (const playlist of spa) expect(playlist.trackIds[0]).not.toBe(8); // the workout track never leads a spa playlist
  });

  it('is the same for the same night and tracks, in any order, and changes the next night', () => {
    expect(assembleCatalogue([...pool].reverse(), '2026-05-11')).toEqual(night);
    const next = assembleCatalogue(pool, '2026-05-12');
    expect(next.map((p) => p.id)).toEqual(night.map((p) => p.id));
    const changed = next.filter((p, i) => p.trackIds.join() !== night[i].trackIds.join());
    expect(changed.length).toBeGreaterThan(night.length / 2);
  });
});

describe('composed tracks in the catalogue', () => {
  it('fill the playlists beyond the eleven catalogue tracks, and a spa gets the calm ones', () => {
    const pool = [...TRACKS, ...COMPOSED];
    const night = assembleCatalogue(pool, '2026-05-11');
    const composedIds = new Set(COMPOSED.map((t) => t.id));
    expect(night.every((p) => p.trackIds.length > TRACKS.length)).toBe(true);
    expect(night.every((p) => p.trackIds.some((id) => composedIds.has(id)))).toBe(true);
    const spaEnergy = BUSINESS_PROFILES.spa.energy[1];
    for (const p of night.filter((p) => p.axes.businessType === 'spa')) expect(meanEnergy(p, pool)).toBeLessThan(spaEnergy + 15);
  });

  it('drops a duplicate id instead of playing it twice', () => {
    const night = assembleCatalogue([...TRACKS, ...TRACKS], '2026-05-11');
    expect(night).toEqual(assembleCatalogue(TRACKS, '2026-05-11'));
  });
});
