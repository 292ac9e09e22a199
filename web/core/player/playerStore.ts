/**
 * The persisted player state (`calmeria:player`, envelope version 0): current track, playlist, index,
 * position and volume. The play state and duration are never restored: the player comes back paused.
 * Changes are synchronous, so `setPlaylist` followed by `setCurrentTrackIndex` sees the new playlist.
 */
import { createStore } from 'zustand/vanilla';
import { persist } from 'zustand/middleware';
import type { Track } from '../tracks';
import { envelopePersistOptions } from '../storage/envelope';
import { STORAGE_KEYS } from '../storage/keys';
import { isPlainObject } from '../storage/values';

export type Updater<T> = T | ((previous: T) => T);

export interface PlayerFields {
  currentTrack: Track | null;
  isPlaying: boolean;
  playlist: Track[];
  currentTrackIndex: number;
  currentTime: number;
  duration: number;
  volume: number;
}

export type PersistedPlayerFields = Pick<PlayerFields, 'currentTrack' | 'playlist' | 'currentTrackIndex' | 'currentTime' | 'volume'>;

export interface PlayerStoreActions {
  setCurrentTrack: (value: Updater<Track | null>) => void;
  setIsPlaying: (value: Updater<boolean>) => void;
  setVolume: (value: Updater<number>) => void;
  setPlaylist: (list: Track[]) => void;
  setCurrentTrackIndex: (index: number) => void;
  setCurrentTime: (seconds: number) => void;
  setDuration: (seconds: number) => void;
  /** Starts `track` within `list` at `index` (no history: that is the controller's `playTrack`). */
  playTrack: (track: Track, list?: Track[] | null, index?: number) => void;
  resetPlayerStore: () => void;
}

export type PlayerStoreState = PlayerFields & PlayerStoreActions;

export const DEFAULT_VOLUME = 0.7;

export const DEFAULT_PLAYER_FIELDS: Readonly<PlayerFields> = Object.freeze({
  currentTrack: null,
  isPlaying: false,
  playlist: [],
  currentTrackIndex: 0,
  currentTime: 0,
  duration: 0,
  volume: DEFAULT_VOLUME,
});

const PERSISTED_DEFAULTS: PersistedPlayerFields = {
  currentTrack: null,
  playlist: [],
  currentTrackIndex: 0,
  currentTime: 0,
  volume: DEFAULT_VOLUME,
};

function resolve<T>(value: Updater<T>, previous: T): T {
  return typeof value === 'function' ? (value as (p: T) => T)(previous) : value;
}

function isIndexWithin(index: unknown, list: readonly unknown[]): index is number {
  return typeof index === 'number' && Number.isInteger(index) && index >= 0 && index < list.length;
}

/** A stored entry that can be played: a record with a numeric id and a file. */
function isTrackLike(value: unknown): value is Track {
  return isPlainObject(value) && typeof value.id === 'number' && typeof value.file === 'string';
}

function clampVolume(volume: number): number {
  return Number.isFinite(volume) ? Math.min(1, Math.max(0, volume)) : DEFAULT_VOLUME;
}

/**
 * The restoring rules: paused; an empty playlist or an index outside it gives index 0; the entry at the
 * index, when there is one, becomes the current track.
 */
export function restorePlayerState<S extends PlayerFields>(merged: S): S {
  const playlist = merged.playlist.filter(isTrackLike);
  const currentTrackIndex = isIndexWithin(merged.currentTrackIndex, playlist) ? merged.currentTrackIndex : 0;
  const atIndex = playlist[currentTrackIndex];
  return {
    ...merged,
    isPlaying: false,
    duration: 0,
    playlist,
    currentTrackIndex,
    currentTrack: atIndex ?? (isTrackLike(merged.currentTrack) ? merged.currentTrack : null),
    currentTime: Math.max(0, merged.currentTime),
    volume: clampVolume(merged.volume),
  };
}

/** The store itself (framework-free); views read it through `PlayerProvider`. */
export const playerStore = createStore<PlayerStoreState>()(
  persist(
    (set) => ({
      ...DEFAULT_PLAYER_FIELDS,
      setCurrentTrack: (value) => set((s) => ({ currentTrack: resolve(value, s.currentTrack) })),
      setIsPlaying: (value) => set((s) => ({ isPlaying: resolve(value, s.isPlaying) })),
      setVolume: (value) => set((s) => ({ volume: clampVolume(resolve(value, s.volume)) })),
      setPlaylist: (list) => set({ playlist: list }),
      setCurrentTrackIndex: (index) =>
        set((s) => {
          const entry = s.playlist[index];
          return entry ? { currentTrackIndex: index, currentTrack: entry } : { currentTrackIndex: index };
        }),
      setCurrentTime: (seconds) => set({ currentTime: seconds }),
      setDuration: (seconds) => set({ duration: seconds }),
      playTrack: (track, list, index) =>
        set(() => {
          const playlist = Array.isArray(list) && list.length > 0 ? list : [track];
          return {
            playlist,
            currentTrackIndex: isIndexWithin(index, playlist) ? index : 0,
            currentTrack: track,
            isPlaying: true,
          };
        }),
      resetPlayerStore: () => set({ ...DEFAULT_PLAYER_FIELDS }),
    }),
    envelopePersistOptions<PlayerStoreState, PersistedPlayerFields>({
      key: STORAGE_KEYS.player,
      tag: '[playerStore]',
      persistedDefaults: PERSISTED_DEFAULTS,
      partialize: ({ currentTrack, playlist, currentTrackIndex, currentTime, volume }) => ({
        currentTrack,
        playlist,
        currentTrackIndex,
        currentTime,
        volume,
      }),
      restore: restorePlayerState,
    }),
  ),
);

export type PlayerStoreApi = typeof playerStore;
