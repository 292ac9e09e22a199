/**
 * What the sidebar needs from the user's library (user playlists, liked playlists and tracks). A provider
 * can hand the real stores in; without one the sidebar sees an empty library whose operations do nothing.
 */
import { createContext, useContext, type ReactNode } from 'react';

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

export function useSidebarLibrary(): SidebarLibrary {
  return useContext(SidebarLibraryContext) ?? EMPTY_LIBRARY;
}
