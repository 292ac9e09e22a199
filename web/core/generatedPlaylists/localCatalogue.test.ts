import { STORAGE_KEYS } from '../storage/keys';
import { TRACKS } from '../tracks';
import { composedTracks } from './composedFixture';
import { findLocalGeneratedPlaylist, localCatalogue, localGeneratedTracks, pinnedGeneratedIds, setGeneratedPin } from './localCatalogue';
import { connectGeneratingTrackSource } from './trackSource';

const MORNING = new Date(2026, 4, 11, 9, 0);
const EVENING = new Date(2026, 4, 11, 21, 0);
const NEXT_MORNING = new Date(2026, 4, 12, 0, 5);
const ids = (playlists: { trackIds: number[] }[]) => playlists.map((p) => p.trackIds.join());

describe('the night’s generated catalogue', () => {
  it('is kept for the day, made again on the day the first composed tracks come, and the next night', () => {
    const first = composedTracks(20);
    const catalogueOnly = localCatalogue(MORNING, TRACKS);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.generatedCatalogue)!)).toMatchObject({ night: '2026-05-11', withComposed: false });
    // Composed tracks arrive on the first day: the catalogue takes them at once.
    const withComposed = localCatalogue(EVENING, [...TRACKS, ...first]);
    expect(ids(withComposed)).not.toEqual(ids(catalogueOnly));
    expect(withComposed.flatMap((p) => p.trackIds).some((id) => id >= 1e12)).toBe(true);
    // More tracks later that day change nothing until the date changes.
    expect(localCatalogue(EVENING, [...TRACKS, ...composedTracks(40)])).toEqual(withComposed);
    const nextNight = localCatalogue(NEXT_MORNING, [...TRACKS, ...composedTracks(40)]);
    expect(ids(nextNight)).not.toEqual(ids(withComposed));
    expect(nextNight[0].generatedAt).toBe(new Date(2026, 4, 12).toISOString());
  });

  it('survives a garbage record by making the night again', () => {
    localStorage.setItem(STORAGE_KEYS.generatedCatalogue, '{"night":"2026-05-11","playlists":[{"id":4}]}');
    expect(localCatalogue(MORNING, TRACKS)).toHaveLength(24);
  });

  it('resolves its own ids through the connected track source, and nothing else', () => {
    const composed = composedTracks(30);
    const disconnect = connectGeneratingTrackSource(() => composed);
    try {
      const playlist = localCatalogue(MORNING)[0];
      expect(findLocalGeneratedPlaylist(playlist.id, MORNING)).toEqual(playlist);
      expect(localGeneratedTracks(playlist).map((t) => t.id)).toEqual(playlist.trackIds);
      expect(findLocalGeneratedPlaylist('morning-coffee', MORNING)).toBeNull();
    } finally {
      disconnect();
    }
    // A composed track gone since the night began is left out of what plays.
    const playlist = localCatalogue(MORNING).find((p) => p.trackIds.some((id) => id >= 1e12))!;
    expect(localGeneratedTracks(playlist).every((t) => t.id < 1e12)).toBe(true);
  });

  it('keeps its pins in local storage', () => {
    setGeneratedPin('calmeria-gen-a', true);
    setGeneratedPin('calmeria-gen-b', true);
    setGeneratedPin('calmeria-gen-a', false);
    expect([...pinnedGeneratedIds()]).toEqual(['calmeria-gen-b']);
    expect(JSON.parse(localStorage.getItem('calmeria:generated-pins')!)).toEqual(['calmeria-gen-b']);
  });
});
