// Opens a playlist generated on this computer on its page, with the tracks it plays (composed ones included).
import { useCallback } from 'react';
import { findLocalGeneratedPlaylist, localGeneratedTracks } from '../../core/generatedPlaylists/localCatalogue';
import type { OpenedPlaylist } from '../../core/stores/uiStore';
import { gradientForName } from '../../core/tracks';
import { useOpenPlaylist } from '../shell/openPlaylist';

/** The record the playlist page shows for a generated playlist, or null when the night has no such id. */
export function generatedPlaylistRecord(playlistId: string): OpenedPlaylist | null {
  const playlist = findLocalGeneratedPlaylist(playlistId);
  if (!playlist) return null;
  return {
    id: playlist.id,
    name: playlist.name,
    description: '',
    cover: playlist.coverUrl ?? '',
    color: gradientForName(playlist.name),
    trackIds: [...playlist.trackIds],
    dynamicTracks: localGeneratedTracks(playlist),
  };
}

export function useOpenGeneratedPlaylist(): (playlistId: string) => void {
  const openPlaylist = useOpenPlaylist();
  return useCallback(
    (playlistId: string) => {
      const record = generatedPlaylistRecord(playlistId);
      if (record) openPlaylist(record);
    },
    [openPlaylist],
  );
}
