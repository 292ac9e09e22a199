import { TRACKS } from '../tracks';
import { STORAGE_KEYS } from '../storage/keys';
import { PLAYER_DEFAULTS, usePlayerStore } from './playerStore';

const [t1, t2, t3] = TRACKS;

async function restoreFrom(raw: string) {
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
  localStorage.setItem(STORAGE_KEYS.player, raw);
  await usePlayerStore.persist.rehydrate();
  return usePlayerStore.getState();
}

describe('player store', () => {
  it.each([
    { name: 'a stored index', state: { playlist: [t1, t2, t3], currentTrackIndex: 2, currentTime: 42 }, index: 2, track: t3.id },
    { name: 'an index past the end', state: { playlist: [t1, t2], currentTrackIndex: 5 }, index: 0, track: t1.id },
    { name: 'an index that is not a number', state: { playlist: [t1, t2], currentTrackIndex: 'x' }, index: 0, track: t1.id },
    { name: 'an empty playlist', state: { playlist: [], currentTrackIndex: 3, currentTrack: t2 }, index: 0, track: t2.id },
  ])('restores $name paused', async ({ state, index, track }) => {
    const restored = await restoreFrom(JSON.stringify({ state: { ...state, isPlaying: true }, version: 0 }));
    expect(restored.isPlaying).toBe(false);
    expect(restored.currentTrackIndex).toBe(index);
    expect(restored.currentTrack?.id).toBe(track);
  });

  it('ignores an envelope of version 1 and starts empty', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restored = await restoreFrom(JSON.stringify({ state: { playlist: [t1], currentTrack: t1, volume: 0.2 }, version: 1 }));
    expect(restored.currentTrack).toBeNull();
    expect(restored.playlist).toEqual([]);
    expect(restored.volume).toBe(0.7);
  });

  it('writes only the persisted fields in a version-0 envelope', () => {
    usePlayerStore.getState().playTrack(t2, [t1, t2], 1);
    const stored = JSON.parse(localStorage.getItem(STORAGE_KEYS.player)!);
    expect(stored.version).toBe(0);
    expect(Object.keys(stored.state).sort()).toEqual(['currentTime', 'currentTrack', 'currentTrackIndex', 'playlist', 'volume']);
    expect(stored.state.currentTrackIndex).toBe(1);
  });

  it.each([
    { list: null, index: 4, playlist: [t2.id], at: 0 },
    { list: [], index: 0, playlist: [t2.id], at: 0 },
    { list: [t1, t2, t3], index: 1, playlist: [t1.id, t2.id, t3.id], at: 1 },
    { list: [t1, t2, t3], index: 9, playlist: [t1.id, t2.id, t3.id], at: 0 },
  ])('playTrack with list $list.length and index $index', ({ list, index, playlist, at }) => {
    usePlayerStore.getState().playTrack(t2, list, index);
    const s = usePlayerStore.getState();
    expect(s.playlist.map((t) => t.id)).toEqual(playlist);
    expect(s.currentTrackIndex).toBe(at);
    expect(s.currentTrack).toBe(t2);
    expect(s.isPlaying).toBe(true);
  });
});
