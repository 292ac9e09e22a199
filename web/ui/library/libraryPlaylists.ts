// The rows of "Mes playlists": the liked curated playlists (and the followed generated ones) in the order
// they were liked, then the shop's own.
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import { getCuratedPlaylistById, gradientForName } from '../../core/tracks';

/** A followed playlist generated on this computer, as the night made it. */
export interface FollowedGeneratedPlaylist {
  id: string;
  name: string;
  trackIds: readonly number[];
}

export interface LibraryPlaylistRow {
  id: string;
  name: string;
  /** `followed`: a generated playlist the shop follows (unfollowed like a liked curated one). */
  kind: 'curated' | 'followed' | 'user';
  cover: string | null;
  /** The block's colour when there is no cover. */
  color: string;
  icon: string;
  trackIds: readonly number[];
}

const NO_COLOR = '#333';
const NO_ICON = '🎵';

/** Liked ids that name neither a curated playlist nor a generated one that `findGenerated` knows are dropped. */
export function libraryPlaylistRows(
  likedIds: Iterable<string>,
  userPlaylists: readonly UserPlaylist[],
  findGenerated: (id: string) => FollowedGeneratedPlaylist | null = () => null,
): LibraryPlaylistRow[] {
  const curated = [...likedIds].flatMap((id): LibraryPlaylistRow[] => {
    const playlist = getCuratedPlaylistById(id);
    if (!playlist) {
      const followed = findGenerated(id);
      if (!followed) return [];
      const row: LibraryPlaylistRow = {
        id: followed.id,
        name: followed.name,
        kind: 'followed',
        cover: null,
        color: gradientForName(followed.name),
        icon: NO_ICON,
        trackIds: followed.trackIds,
      };
      return [row];
    }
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
