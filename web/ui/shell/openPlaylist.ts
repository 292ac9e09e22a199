// The shell's "open playlist": make the record current, record the opening, go to its page.
import { useCallback } from 'react';
import { useNavigate } from '../router';
import { useUIStore, type OpenedPlaylist } from '../../core/stores/uiStore';
import { recordUsageEvent } from '../../core/usage/recorder';

export function useOpenPlaylist(): (playlist: OpenedPlaylist) => void {
  const navigate = useNavigate();
  return useCallback(
    (playlist: OpenedPlaylist) => {
      useUIStore.getState().setCurrentPlaylist(playlist);
      const trackIds = (playlist as { trackIds?: unknown }).trackIds;
      recordUsageEvent('playlist_played', {
        playlistId: playlist.id,
        name: playlist.name,
        trackCount: Array.isArray(trackIds) ? trackIds.length : 0,
        source: 'manual',
      });
      navigate(`/playlist/${encodeURIComponent(playlist.id)}`);
    },
    [navigate],
  );
}
