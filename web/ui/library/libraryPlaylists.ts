// The rows of "Mes playlists": the liked curated playlists in the order they were liked, then the shop's own.
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import { getCuratedPlaylistById } from '../../core/tracks';

export interface LibraryPlaylistRow {
  id: string;
  name: string;
  kind: 'curated' | 'user';
  cover: string | null;
  /** The block's colour when there is no cover. */
  color: string;
  icon: string;
  trackIds: readonly number[];
}

const NO_COLOR = '#333';
const NO_ICON = '🎵';

/** Liked ids that name no curated playlist are dropped. */
export function libraryPlaylistRows(likedIds: Iterable<string>, userPlaylists: readonly UserPlaylist[]): LibraryPlaylistRow[] {
  const curated = [...likedIds].flatMap((id): LibraryPlaylistRow[] => {
    const playlist = getCuratedPlaylistById(id);
    if (!playlist) return [];
    return [
      {
        id: playlist.id,
        name: playlist.name,
        kind: 'curated',
        cover: playlist.cover || null,
        color: playlist.color || NO_COLOR,
        icon: playlist.icon || NO_ICON,
        trackIds: playlist.trackIds,
      },
    ];
  });
  const own = userPlaylists.map((playlist): LibraryPlaylistRow => ({
    id: playlist.id,
    name: playlist.name,
    kind: 'user',
    cover: playlist.cover,
    color: NO_COLOR,
    icon: NO_ICON,
    trackIds: playlist.trackIds,
  }));
  return [...curated, ...own];
}

export function trackCountText(count: number): string {
  return `${count} morceaux`;
}
