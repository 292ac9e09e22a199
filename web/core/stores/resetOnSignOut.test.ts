import { CURATED_PLAYLISTS, TRACKS } from '../tracks';
import { MemoryStorage, resetStorageBackendForTests } from '../storage/storage';
import { resetStoresOnSignOut } from './resetOnSignOut';
import { UI_DEFAULTS, pickUIFields, useUIStore } from './uiStore';
import { PLAYER_DEFAULTS, usePlayerStore } from './playerStore';

afterEach(() => resetStorageBackendForTests());

describe('resetStoresOnSignOut', () => {
  it('brings both stores back to their defaults and removes their keys', () => {
    useUIStore.getState().setCurrentPlaylist(CURATED_PLAYLISTS[0]);
    useUIStore.getState().openQueue();
    usePlayerStore.getState().playTrack(TRACKS[0], TRACKS.slice(0, 3), 0);
    localStorage.setItem('calmeria:liked', '[1]');

    resetStoresOnSignOut();

    expect(pickUIFields(useUIStore.getState())).toEqual(UI_DEFAULTS);
    expect(usePlayerStore.getState()).toMatchObject({ ...PLAYER_DEFAULTS });
    expect(localStorage.getItem('calmeria:ui')).toBeNull();
    expect(localStorage.getItem('calmeria:player')).toBeNull();
    expect(localStorage.getItem('calmeria:liked')).toBe('[1]');
  });
});

describe('stores without a usable storage', () => {
  it('keep working in memory and warn at each change', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    resetStorageBackendForTests(new MemoryStorage(), true);
    useUIStore.getState().setCurrentPlaylist(CURATED_PLAYLISTS[1]);
    usePlayerStore.getState().setVolume(0.4);
    expect(useUIStore.getState().currentPlaylist?.id).toBe('soir-elegance');
    expect(usePlayerStore.getState().volume).toBe(0.4);
    expect(warn).toHaveBeenCalledWith('[uiStore] storage unavailable: calmeria:ui kept in memory only');
    expect(warn).toHaveBeenCalledWith('[playerStore] storage unavailable: calmeria:player kept in memory only');
    expect(localStorage.getItem('calmeria:ui')).toBeNull();
    useUIStore.getState().resetUIStore();
    usePlayerStore.getState().resetPlayerStore();
  });
});
