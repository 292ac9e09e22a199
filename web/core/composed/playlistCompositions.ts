/**
 * Which composed tracks suit a curated playlist, and what such a playlist plays: its own tracks first,
 * then the compositions of one of its genres whose tempo is within its range (bounds included), newest
 * first. A playlist with no genre or no tempo range takes none.
 */
import type { CuratedPlaylist, Track } from '../tracks';
import { isComposedTrack } from './composedTrack';

export type PlaylistFit = Pick<CuratedPlaylist, 'genres' | 'bpmRange'>;

export function fitsPlaylist(track: Track, playlist: PlaylistFit): boolean {
  const [low, high] = playlist.bpmRange ?? [];
  if (typeof low !== 'number' || typeof high !== 'number') return false;
  return playlist.genres.includes(track.genre) && track.bpm >= low && track.bpm <= high;
}

/** The composed tracks that fit the playlist, newest first (`composed` comes oldest first). */
export function compositionsForPlaylist(playlist: PlaylistFit, composed: readonly Track[]): Track[] {
  const fitting: Track[] = [];
  for (let i = composed.length - 1; i >= 0; i--) {
    const track = composed[i];
    if (isComposedTrack(track) && fitsPlaylist(track, playlist)) fitting.push(track);
  }
  return fitting;
}

/** What a curated playlist plays: `own`, then the fitting compositions it does not already hold. */
export function withCompositions(own: readonly Track[], playlist: PlaylistFit, composed: readonly Track[]): Track[] {
  if (composed.length === 0) return [...own];
  const held = new Set(own.map((track) => track.id));
  return [...own, ...compositionsForPlaylist(playlist, composed).filter((track) => !held.has(track.id))];
}
