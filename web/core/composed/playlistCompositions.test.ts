import { describe, expect, it } from 'vitest';
import { getCuratedPlaylistById, tracksForIds } from '../tracks';
import { toComposedTrack, type ComposedTrack } from './composedTrack';
import { compositionsForPlaylist, fitsPlaylist, withCompositions } from './playlistCompositions';
import { hostComposedTrack } from './testing/composedFixtures';

const composed = (styleIndex: number, seed: number, bpm: number, composedAt = seed): ComposedTrack =>
  toComposedTrack(hostComposedTrack(styleIndex, seed, { bpm, composed_at: composedAt }))!;

// Morning Coffee: lounge, jazz-swing, chill; 70 to 100 BPM.
const morning = getCuratedPlaylistById('morning-coffee')!;

describe('a composition fits a curated playlist', () => {
  it.each([
    { name: 'one of its genres at its lowest tempo', track: composed(0, 1, 70), fits: true },
    { name: 'one of its genres at its highest tempo', track: composed(1, 1, 100), fits: true },
    { name: 'just under its range', track: composed(4, 1, 69), fits: false },
    { name: 'just over its range', track: composed(4, 2, 101), fits: false },
    { name: 'another genre within the range', track: composed(2, 1, 90), fits: false },
  ])('$name: $fits', ({ track, fits }) => {
    expect(fitsPlaylist(track, morning)).toBe(fits);
  });

  it('a playlist without a tempo range takes none', () => {
    expect(fitsPlaylist(composed(0, 1, 80), { genres: ['jazz-swing'], bpmRange: undefined as never })).toBe(false);
  });
});

describe('what a curated playlist plays', () => {
  const own = tracksForIds(morning.trackIds);

  it('is its own tracks, then the fitting compositions newest first', () => {
    const old = composed(0, 1, 90, 100);
    const misfit = composed(7, 1, 124, 200);
    const recent = composed(4, 2, 80, 300);
    const list = withCompositions(own, morning, [old, misfit, recent]);
    expect(list.map((t) => t.id)).toEqual([...morning.trackIds, recent.id, old.id]);
  });

  it('is its own tracks alone when nothing was composed', () => {
    expect(withCompositions(own, morning, [])).toEqual(own);
  });

  it('never lists a track twice, nor takes a catalogue track as a composition', () => {
    const added = composed(1, 3, 75);
    expect(withCompositions([...own, added], morning, [added]).filter((t) => t.id === added.id)).toHaveLength(1);
    expect(compositionsForPlaylist(morning, tracksForIds([2, 7]))).toEqual([]);
  });
});
