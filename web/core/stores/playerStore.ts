/**
 * The player store: current track, playlist, index, position, duration, volume and play state. All but
 * the play state and the duration are persisted (`calmeria:player`); on restoring, the player comes back
 * paused at its stored track.
 */
import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import type { Track } from '../tracks';
import { envelopePersistOptions } from '../storage/envelope';
import { STORAGE_KEYS } from '../storage/keys';
import { isCount, isFiniteNumber, isPlainObject } from '../storage/values';

type Update<T> = T | ((previous: T) => T);

export interface PlayerFields {
  currentTrack: Track | null;
  isPlaying: boolean;
  playlist: Track[];
  currentTrackIndex: number;
  /** Seconds into the active deck. */
  currentTime: number;
  /** Seconds, of the active deck. */
  duration: number;
  /** 0 to 1. */
  volume: number;
}

export interface PlayerActions {
  setCurrentTrack: (update: Update<Track | null>) => void;
  setIsPlaying: (update: Update<boolean>) => void;
  setVolume: (update: Update<number>) => void;
  setPlaylist: (playlist: Track[]) => void;
  setCurrentTrackIndex: (index: number) => void;
  setCurrentTime: (seconds: number) => void;
  setDuration: (seconds: number) => void;
  /** Makes `track` current within `list` at `index` and starts playing. Logs no history. */
  playTrack: (track: Track, list?: readonly Track[] | null, index?: number | null) => void;
  resetPlayerStore: () => void;
}

export type PlayerState = PlayerFields & PlayerActions;

export type PersistedPlayerFields = Pick<PlayerFields, 'currentTrack' | 'playlist' | 'currentTrackIndex' | 'currentTime' | 'volume'>;

export const DEFAULT_VOLUME = 0.7;

export const PLAYER_DEFAULTS: Readonly<PlayerFields> = Object.freeze({
  currentTrack: null,
  isPlaying: false,
  playlist: [],
  currentTrackIndex: 0,
  currentTime: 0,
  duration: 0,
  volume: DEFAULT_VOLUME,
});

const TAG = '[playerStore]';

/** A stored value that can stand for a track: a record with an integer id, a title and an audio file. */
export function isTrackRecord(value: unknown): value is Track {
  return isPlainObject(value) && isCount(value.id) && typeof value.title === 'string' && typeof value.file === 'string';
}

function resolve<T>(update: Update<T>, previous: T): T {
  return typeof update === 'function' ? (update as (previous: T) => T)(previous) : update;
}

function clampVolume(volume: number, fallback: number): number {
  return isFiniteNumber(volume) ? Math.min(1, Math.max(0, volume)) : fallback;
}

function isIndexWithin(index: unknown, list: readonly unknown[]): index is number {
  return Number.isInteger(index) && (index as number) >= 0 && (index as number) < list.length;
}

/**
 * The restoring rules, applied to the merged stored fields: paused; unusable entries dropped; an index
 * that is not within the playlist becomes 0; the entry at the index becomes the current track.
 */
export function restorePlayerFields<S extends PlayerFields>(state: S): S {
  const playlist = state.playlist.filter(isTrackRecord);
  const currentTrackIndex = isIndexWithin(state.currentTrackIndex, playlist) ? state.currentTrackIndex : 0;
  const stored = isTrackRecord(state.currentTrack) ? state.currentTrack : null;
  return {
    ...state,
    isPlaying: false,
    playlist,
    currentTrackIndex,
    currentTrack: playlist[currentTrackIndex] ?? stored,
    currentTime: state.currentTime >= 0 ? state.currentTime : 0,
    volume: clampVolume(state.volume, DEFAULT_VOLUME),
  };
}

export const usePlayerStore = create<PlayerState>()(
  persist(
    (set) => ({
      ...PLAYER_DEFAULTS,
      setCurrentTrack: (update) => set((s) => ({ currentTrack: resolve(update, s.currentTrack) })),
      setIsPlaying: (update) => set((s) => ({ isPlaying: resolve(update, s.isPlaying) })),
      setVolume: (update) => set((s) => ({ volume: clampVolume(resolve(update, s.volume), s.volume) })),
      setPlaylist: (playlist) => set({ playlist }),
      setCurrentTrackIndex: (currentTrackIndex) => set({ currentTrackIndex }),
      setCurrentTime: (currentTime) => set({ currentTime }),
      setDuration: (duration) => set({ duration }),
      playTrack: (track, list, index) => {
        const playlist = Array.isArray(list) && list.length > 0 ? [...list] : [track];
        set({
          playlist,
          currentTrackIndex: isIndexWithin(index, playlist) ? index : 0,
          currentTrack: track,
          isPlaying: true,
        });
      },
      resetPlayerStore: () => set({ ...PLAYER_DEFAULTS, playlist: [] }),
    }),
    envelopePersistOptions<PlayerState, PersistedPlayerFields>({
      key: STORAGE_KEYS.player,
      tag: TAG,
      persistedDefaults: { currentTrack: null, playlist: [], currentTrackIndex: 0, currentTime: 0, volume: DEFAULT_VOLUME },
      partialize: ({ currentTrack, playlist, currentTrackIndex, currentTime, volume }) => ({
        currentTrack,
        playlist,
        currentTrackIndex,
        currentTime,
        volume,
      }),
      restore: restorePlayerFields,
    }),
  ),
);
