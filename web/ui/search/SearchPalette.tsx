/**
 * The search palette in its place in the shell: open while the interface store says so, and wired to the
 * shell's three choices — play a track alone, open a playlist, open the explorer on a genre.
 */
import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { useUIStore, type OpenedPlaylist } from '../../core/stores/uiStore';
import { recordUsageEvent } from '../../core/usage/recorder';
import type { Genre, Track } from '../../core/tracks';
import { usePlayTrack } from '../shell/playerPort';
import type { SearchPlaylist } from './matchers';
import { SearchModal } from './SearchModal';

/** The explorer's address for a genre: its id, or its name when it has none. */
export function explorerPathForGenre(genre: Pick<Genre, 'name'> & { id?: string }): string {
  return `/explorer?genre=${encodeURIComponent(genre.id || genre.name)}`;
}

/** The shell's "open playlist": make it current, record it, show its page. */
export function useOpenPlaylist(): (playlist: SearchPlaylist) => void {
  const navigate = useNavigate();
  const setCurrentPlaylist = useUIStore((state) => state.setCurrentPlaylist);
  return useCallback(
    (playlist) => {
      setCurrentPlaylist(playlist as OpenedPlaylist);
      recordUsageEvent('playlist_played', {
        playlistId: playlist.id,
        name: playlist.name,
        trackCount: playlist.trackIds.length,
        source: 'manual',
      });
      navigate(`/playlist/${encodeURIComponent(playlist.id)}`);
    },
    [navigate, setCurrentPlaylist],
  );
}

export function SearchPalette() {
  const open = useUIStore((state) => state.searchOpen);
  const closeSearch = useUIStore((state) => state.closeSearch);
  const navigate = useNavigate();
  const playTrack = usePlayTrack();
  const openPlaylist = useOpenPlaylist();
  return (
    <SearchModal
      open={open}
      onClose={closeSearch}
      onPlayTrack={(track: Track) => playTrack(track)}
      onOpenPlaylist={openPlaylist}
      onOpenGenre={(genre) => navigate(explorerPathForGenre(genre))}
    />
  );
}
