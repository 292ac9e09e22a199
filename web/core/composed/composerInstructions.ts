/**
 * What the page tells the composer while it runs: the composed tracks to keep (liked, or in one of the
 * shop's playlists) whenever those change, and each composed track that starts playing.
 */
import { getLikedTracks, subscribeLikedTracks } from '../player/likedTracks';
import { getUserPlaylists, subscribeUserPlaylists } from '../playlists/userPlaylists';
import { usePlayerStore } from '../stores/playerStore';
import { compositionPlayed, keepCompositions, useComposedCatalogue } from './composedCatalogue';
import { isComposedId } from './composedTrack';

/** The composed ids the shop keeps: liked, or in one of its playlists. */
export function keptCompositionIds(): number[] {
  const ids = new Set<number>();
  for (const id of getLikedTracks()) if (isComposedId(id)) ids.add(id);
  for (const playlist of getUserPlaylists()) for (const id of playlist.trackIds) if (isComposedId(id)) ids.add(id);
  return [...ids];
}

/** Starts following likes, playlists and the player; returns the stop. */
export function startComposerInstructions(): () => void {
  const sendKept = () => void keepCompositions(keptCompositionIds());
  let available = useComposedCatalogue.getState().available;
  if (available) sendKept();
  const stops = [
    subscribeLikedTracks(sendKept),
    subscribeUserPlaylists(sendKept),
    // The host learns the set once it has answered (and again after a restart of the page).
    useComposedCatalogue.subscribe((state) => {
      if (state.available && !available) sendKept();
      available = state.available;
    }),
    usePlayerStore.subscribe((state, previous) => {
      const track = state.currentTrack;
      if (!track || !state.isPlaying || !isComposedId(track.id)) return;
      if (track.id !== previous.currentTrack?.id || !previous.isPlaying) void compositionPlayed(track.id);
    }),
  ];
  return () => stops.forEach((stop) => stop());
}
