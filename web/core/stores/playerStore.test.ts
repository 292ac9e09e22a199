import { TRACKS } from '../tracks';
import { PLAYER_DEFAULTS, usePlayerStore } from './playerStore';

const [t1, t2, t3] = TRACKS;
const store = usePlayerStore;

function restoreFrom(raw: string) {
  localStorage.setItem('calmeria:player', raw);
  void store.persist.rehydrate();
  return store.getState();
}

afterEach(() => store.getState().resetPlayerStore());

describe('player store persistence', () => {
  it('writes the five persisted fields in a version-0 envelope after every change', () => {
    store.getState().playTrack(t2, [t1, t2, t3], 1);
    store.getState().setCurrentTime(42);
    store.getState().setDuration(99);
    expect(JSON.parse(localStorage.getItem('calmeria:player')!)).toEqual({
      state: { currentTrack: t2, playlist: [t1, t2, t3], currentTrackIndex: 1, currentTime: 42, volume: 0.7 },
      version: 0,
    });
  });

  it('comes back paused at the stored track and position', () => {
    const state = restoreFrom(
      JSON.stringify({
        state: { currentTrack: t2, playlist: [t1, t2, t3], currentTrackIndex: 1, currentTime: 42, volume: 0.3 },
        version: 0,
      }),
    );
    expect(state).toMatchObject({ currentTrack: t2, currentTrackIndex: 1, currentTime: 42, volume: 0.3, isPlaying: false });
  });

  it('ignores an envelope of version 1 and starts empty, logging an error', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const state = restoreFrom(JSON.stringify({ state: { currentTrack: t2, playlist: [t2], volume: 0.1 }, version: 1 }));
    expect(state).toMatchObject({ ...PLAYER_DEFAULTS });
    expect(error).toHaveBeenCalledWith('[playerStore] stored state has version 1, expected 0: not loaded');
  });

  it.each([
    ['an index past the end', { playlist: [t1, t2], currentTrackIndex: 7, currentTrack: t2 }, { currentTrackIndex: 0, currentTrack: t1 }],
    ['a text index', { playlist: [t1, t2], currentTrackIndex: '1', currentTrack: t2 }, { currentTrackIndex: 0, currentTrack: t1 }],
    [
      'an empty playlist keeps the stored track',
      { playlist: [], currentTrackIndex: 3, currentTrack: t3 },
      { currentTrackIndex: 0, currentTrack: t3 },
    ],
    ['broken entries are dropped', { playlist: [null, 5, { id: 'x' }, t2], currentTrackIndex: 0 }, { playlist: [t2], currentTrack: t2 }],
    ['a volume out of range', { volume: 7 }, { volume: 1 }],
    ['a volume of the wrong kind', { volume: 'fort' }, { volume: 0.7 }],
    ['a negative position', { currentTime: -5 }, { currentTime: 0 }],
    ['a current track that is not a track', { currentTrack: { name: 'x' } }, { currentTrack: null }],
  ])('restoring with %s', (_label, stored, expected) => {
    expect(restoreFrom(JSON.stringify({ state: stored, version: 0 }))).toMatchObject({ ...expected, isPlaying: false });
  });

  it.each(['{oops', 'null', '"x"', '[1]', '{"state":null}', 'x'.repeat(100000)])('starts empty from %j', (raw) => {
    expect(restoreFrom(raw)).toMatchObject({ ...PLAYER_DEFAULTS });
  });
});

describe('player store actions', () => {
  it('playTrack takes the list and index, or falls back to the one track and index 0', () => {
    store.getState().playTrack(t3, [t1, t2, t3], 2);
    expect(store.getState()).toMatchObject({ playlist: [t1, t2, t3], currentTrackIndex: 2, currentTrack: t3, isPlaying: true });
    store.getState().playTrack(t2, [], 4);
    expect(store.getState()).toMatchObject({ playlist: [t2], currentTrackIndex: 0, currentTrack: t2 });
    store.getState().playTrack(t1, [t1, t2], 9);
    expect(store.getState().currentTrackIndex).toBe(0);
    store.getState().playTrack(t1, null);
    expect(store.getState().playlist).toEqual([t1]);
  });

  it('setters take a value or a function of the old value; the volume stays within 0…1', () => {
    const s = store.getState();
    s.setVolume((v) => v + 0.1);
    expect(store.getState().volume).toBeCloseTo(0.8);
    s.setVolume(3);
    expect(store.getState().volume).toBe(1);
    s.setVolume(Number.NaN);
    expect(store.getState().volume).toBe(1);
    s.setIsPlaying((p) => !p);
    expect(store.getState().isPlaying).toBe(true);
    s.setCurrentTrack(() => t2);
    expect(store.getState().currentTrack).toBe(t2);
  });

  it('resetPlayerStore brings every field back to its default', () => {
    store.getState().playTrack(t1, [t1, t2], 1);
    store.getState().setDuration(90);
    store.getState().resetPlayerStore();
    expect(store.getState()).toMatchObject({ ...PLAYER_DEFAULTS });
  });
});
