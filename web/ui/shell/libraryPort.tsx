/**
 * What the sidebar needs from the user's library (user playlists, liked playlists and tracks). By default
 * it reads the application's own stores; tests may hand in another library through the provider.
 */
import { createContext, useContext, useMemo, useSyncExternalStore, type ReactNode } from 'react';
import { getLikedTracks, subscribeLikedTracks } from '../../core/player/likedTracks';
import { useLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { useUserPlaylists } from '../../core/playlists/userPlaylists';

export interface SidebarPlaylist {
  id: string;
  name: string;
  description?: string;
  cover?: string | null;
}

export interface SidebarLibrary {
  userPlaylists: readonly SidebarPlaylist[];
  createPlaylist: (name: string) => void;
  reorderPlaylists: (ids: readonly string[]) => void;
  likedPlaylistIds: ReadonlySet<string>;
  /** Adds the playlist to the liked playlists; one already liked stays liked. */
  likePlaylist: (playlistId: string, source: string) => void;
  likedTrackCount: number;
}

export const EMPTY_LIBRARY: SidebarLibrary = Object.freeze({
  userPlaylists: [],
  createPlaylist: () => {},
  reorderPlaylists: () => {},
  likedPlaylistIds: new Set<string>(),
  likePlaylist: () => {},
  likedTrackCount: 0,
});

const SidebarLibraryContext = createContext<SidebarLibrary | null>(null);

export function SidebarLibraryProvider({ value, children }: { value: SidebarLibrary; children: ReactNode }) {
  return <SidebarLibraryContext.Provider value={value}>{children}</SidebarLibraryContext.Provider>;
}

/** The library as the stores hold it: user playlists, liked playlists and liked tracks. */
function useStoredLibrary(): SidebarLibrary {
  const { playlists, create, reorderPlaylists } = useUserPlaylists();
  const { liked: likedPlaylistIds, toggle } = useLikedPlaylists();
  const likedTracks = useSyncExternalStore(subscribeLikedTracks, getLikedTracks, getLikedTracks);
  return useMemo(
    () => ({
      userPlaylists: playlists,
      createPlaylist: (name: string) => void create(name),
      reorderPlaylists,
      likedPlaylistIds,
      likePlaylist: (playlistId: string, source: string) => {
        if (!likedPlaylistIds.has(playlistId)) toggle(playlistId, source);
      },
      likedTrackCount: likedTracks.size,
    }),
    [playlists, create, reorderPlaylists, likedPlaylistIds, toggle, likedTracks],
  );
}

export function useSidebarLibrary(): SidebarLibrary {
  const given = useContext(SidebarLibraryContext);
  const stored = useStoredLibrary();
  return given ?? stored;
}
