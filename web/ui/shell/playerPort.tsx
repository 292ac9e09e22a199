/**
 * What the shell needs from the player, in one place. The shortcuts and the announcer read and drive the
 * shared player store, which the player provider also follows.
 */
import { DEFAULT_VOLUME, usePlayerStore } from '../../core/stores/playerStore';
import type { Track } from '../../core/tracks';

/** The volume the mute shortcut restores. */
export const UNMUTED_VOLUME = DEFAULT_VOLUME;

export const playbackCommands = {
  togglePlay: () => usePlayerStore.getState().setIsPlaying((playing) => !playing),
  /** Volume 0 becomes 0.7; any other volume becomes 0. */
  toggleMute: () => usePlayerStore.getState().setVolume((volume) => (volume === 0 ? UNMUTED_VOLUME : 0)),
};

export function useCurrentTrack(): Track | null {
  return usePlayerStore((state) => state.currentTrack);
}

export function usePlayingFlag(): boolean {
  return usePlayerStore((state) => state.isPlaying);
}

export function usePlayTrack(): (track: Track, list?: readonly Track[] | null, index?: number) => void {
  return (track, list, index) => usePlayerStore.getState().playTrack(track, list, index);
}
