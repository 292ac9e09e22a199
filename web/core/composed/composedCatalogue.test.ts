import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { waitUntil } from '../../test/waitUntil';
import { TRACKS, allTracks, getTrackById, tracksForIds } from '../tracks';
import {
  compositionPlayed,
  keepCompositions,
  refreshComposedCatalogue,
  removeAllCompositions,
  resetComposedCatalogue,
  setCompositionCap,
  setCompositionEnabled,
  startComposedCatalogue,
  useComposedCatalogue,
} from './composedCatalogue';
import { composedId, hostComposedTrack } from './testing/composedFixtures';

let host: FakeHost | undefined;
let stop: (() => void) | undefined;
afterEach(() => {
  stop?.();
  stop = undefined;
  host?.remove();
  host = undefined;
  resetComposedCatalogue();
});

function listing(tracks = [hostComposedTrack(0, 1), hostComposedTrack(3, 2)], patch: Record<string, unknown> = {}) {
  return { enabled: true, state: 'composing', bytes_used: 1_200_000_000, cap_bytes: 2_000_000_000, tracks, ...patch };
}

describe('outside the host', () => {
  it('asks nothing and the catalogue stays the eleven tracks', async () => {
    stop = startComposedCatalogue();
    await Promise.resolve();
    const state = useComposedCatalogue.getState();
    expect(state.available).toBe(false);
    expect(state.catalogue).toBe(TRACKS);
    expect(allTracks()).toBe(TRACKS);
  });
});

describe('inside the host', () => {
  it('loads the listing at start: state, space, and tracks every lookup knows', async () => {
    host = installFakeHost({ answers: { 'composer.list': () => listing() } });
    stop = startComposedCatalogue();
    await waitUntil(() => expect(useComposedCatalogue.getState().available).toBe(true));
    const state = useComposedCatalogue.getState();
    expect(state).toMatchObject({ enabled: true, state: 'composing', bytesUsed: 1_200_000_000, capBytes: 2_000_000_000 });
    expect(state.tracks.map((t) => t.id)).toEqual([composedId(0, 1), composedId(3, 2)]);
    expect(state.catalogue.slice(0, 11)).toEqual([...TRACKS]);
    expect(state.catalogue).toHaveLength(13);
    expect(getTrackById(composedId(3, 2))?.genre).toBe('ambient');
    expect(tracksForIds([composedId(3, 2), 4, 999]).map((t) => t.id)).toEqual([composedId(3, 2), 4]);
  });

  it('reads the listing again when the host says it changed, and stops listening when stopped', async () => {
    let tracks = [hostComposedTrack(0, 1)];
    host = installFakeHost({ answers: { 'composer.list': () => listing(tracks) } });
    stop = startComposedCatalogue();
    await waitUntil(() => expect(host!.listenerCount('composer:tracks-changed')).toBe(1));
    await waitUntil(() => expect(useComposedCatalogue.getState().tracks).toHaveLength(1));

    tracks = [hostComposedTrack(0, 1), hostComposedTrack(6, 4)];
    host.emit('composer:tracks-changed');
    await waitUntil(() => expect(useComposedCatalogue.getState().tracks).toHaveLength(2));
    expect(getTrackById(composedId(6, 4))).toBeDefined();

    tracks = [];
    host.emit('composer:tracks-changed', null);
    await waitUntil(() => expect(useComposedCatalogue.getState().tracks).toHaveLength(0));
    expect(getTrackById(composedId(0, 1))).toBeUndefined();
    expect(useComposedCatalogue.getState().catalogue).toBe(TRACKS);

    stop();
    stop = undefined;
    await waitUntil(() => expect(host!.listenerCount('composer:tracks-changed')).toBe(0));
  });

  it('with composing switched off the player is the catalogue alone; the stored ones come back when it is on', async () => {
    let enabled = true;
    host = installFakeHost({
      answers: {
        'composer.list': () => listing(undefined, { enabled }),
        'composer.set_enabled': (args) => {
          enabled = args.enabled === true;
          return null;
        },
      },
    });
    await refreshComposedCatalogue();
    expect(getTrackById(composedId(3, 2))).toBeDefined();

    await setCompositionEnabled(false);
    expect(useComposedCatalogue.getState()).toMatchObject({ enabled: false, tracks: [], storedCount: 2 });
    expect(useComposedCatalogue.getState().catalogue).toBe(TRACKS);
    expect(getTrackById(composedId(3, 2))).toBeUndefined();

    await setCompositionEnabled(true);
    expect(useComposedCatalogue.getState().tracks).toHaveLength(2);
    expect(getTrackById(composedId(3, 2))).toBeDefined();
  });

  it('a garbage listing leaves no composed track and the defaults', async () => {
    host = installFakeHost({ answers: { 'composer.list': () => ({ state: 'dancing', tracks: 'none', cap_bytes: -1 }) } });
    await refreshComposedCatalogue();
    expect(useComposedCatalogue.getState()).toMatchObject({ available: true, state: 'off', capBytes: 2_000_000_000, tracks: [] });
  });

  it('sends the settings, and takes a refused one back', async () => {
    host = installFakeHost({ answers: { 'composer.set_enabled': () => null, 'composer.set_cap': () => null } });
    await setCompositionEnabled(false);
    await setCompositionCap(50_000_000);
    expect(host.callsOf('composer.set_enabled')).toEqual([{ enabled: false }]);
    expect(host.callsOf('composer.set_cap')).toEqual([{ bytes: 100_000_000 }]);
    expect(useComposedCatalogue.getState()).toMatchObject({ enabled: false, capBytes: 100_000_000 });

    host.answer('composer.set_enabled', () => {
      throw new Error('refusé');
    });
    await setCompositionEnabled(true);
    expect(useComposedCatalogue.getState().enabled).toBe(false);
  });

  it('keeps only composed ids, sends a set once, and again after a failure', async () => {
    host = installFakeHost({ answers: { 'composer.keep': () => null } });
    await keepCompositions([3, composedId(1, 9), composedId(0, 2), composedId(1, 9)]);
    await keepCompositions([composedId(0, 2), composedId(1, 9)]);
    expect(host.callsOf('composer.keep')).toEqual([{ ids: [composedId(0, 2), composedId(1, 9)] }]);

    host.answer('composer.keep', () => {
      throw new Error('occupé');
    });
    await keepCompositions([composedId(0, 2)]);
    host.answer('composer.keep', () => null);
    await keepCompositions([composedId(0, 2)]);
    expect(host.callsOf('composer.keep').slice(1)).toEqual([{ ids: [composedId(0, 2)] }, { ids: [composedId(0, 2)] }]);
  });

  it('reports a composed track played, never a catalogue one', async () => {
    host = installFakeHost({ answers: { 'composer.played': () => null } });
    await compositionPlayed(4);
    await compositionPlayed(composedId(8, 1));
    expect(host.callsOf('composer.played')).toEqual([{ id: composedId(8, 1) }]);
  });

  it('removes all but the kept ones, then shows what is left', async () => {
    let tracks = [hostComposedTrack(0, 1), hostComposedTrack(1, 1), hostComposedTrack(2, 1)];
    host = installFakeHost({
      answers: {
        'composer.list': () => listing(tracks),
        'composer.remove_all': (args) => {
          const keep = new Set(args.keep as number[]);
          const before = tracks.length;
          tracks = tracks.filter((t) => keep.has(t.id));
          return { removed: before - tracks.length };
        },
      },
    });
    await refreshComposedCatalogue();
    await expect(removeAllCompositions([composedId(1, 1), 5])).resolves.toBe(2);
    expect(host.callsOf('composer.remove_all')).toEqual([{ keep: [composedId(1, 1)] }]);
    expect(useComposedCatalogue.getState().tracks.map((t) => t.id)).toEqual([composedId(1, 1)]);
  });
});
