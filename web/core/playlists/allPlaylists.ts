/**
 * `PlaylistListing`, the one shape in which curated, user and liked playlists are listed, and
 * `useAllPlaylists`, which merges them.
 */
import { useMemo, useSyncExternalStore } from 'react';
import { CURATED_PLAYLISTS, gradientForName, type CuratedPlaylist } from '../tracks';
import { getLikedPlaylistIds, subscribeLikedPlaylists } from './likedPlaylists';
import { getUserPlaylists, subscribeUserPlaylists, type UserPlaylist } from './userPlaylists';

export type PlaylistOrigin = 'catalog' | 'user' | 'liked';

export interface PlaylistListing {
  id: string;
  name: string;
  origin: PlaylistOrigin;
  color: string;
  icon?: string;
  cover?: string;
  trackIds: number[];
  isDefault?: boolean;
  createdAt?: number;
}

export interface AllPlaylists {
  catalog: PlaylistListing[];
  user: PlaylistListing[];
  liked: PlaylistListing[];
  all: PlaylistListing[];
  byId: Map<string, PlaylistListing>;
}

function idList(value: unknown): number[] {
  return Array.isArray(value) ? [...value] : [];
}

export function catalogListing(playlist: CuratedPlaylist): PlaylistListing {
  const item: PlaylistListing = {
    id: String(playlist.id),
    name: playlist.name,
    origin: 'catalog',
    color: playlist.color ? playlist.color : gradientForName(playlist.id),
    icon: playlist.icon,
    trackIds: idList(playlist.trackIds),
    isDefault: playlist.isDefault ?? false,
  };
  if (playlist.cover) item.cover = playlist.cover;
  return item;
}

/** A user playlist as listed: the name gradient as colour and never a cover. */
export function userListing(playlist: UserPlaylist): PlaylistListing {
  return {
    id: String(playlist.id),
    name: playlist.name,
    origin: 'user',
    color: gradientForName(playlist.id),
    trackIds: idList(playlist.trackIds),
    createdAt: playlist.createdAt,
  };
}

export function buildAllPlaylists(
  userPlaylists: readonly UserPlaylist[],
  likedIds: ReadonlySet<string>,
  curated: readonly CuratedPlaylist[] = CURATED_PLAYLISTS,
): AllPlaylists {
  const catalog = curated.map(catalogListing);
  const user = userPlaylists.map(userListing);
  const liked = catalog.filter((item) => likedIds.has(item.id));
  const all = [...catalog, ...user];
  const byId = new Map<string, PlaylistListing>();
  for (const item of all) byId.set(item.id, item);
  for (const item of liked) byId.set(item.id, { ...item, origin: 'liked' });
  return { catalog, user, liked, all, byId };
}

/** Recomputed when the user playlists or the liked set change, and only then. */
export function useAllPlaylists(): AllPlaylists {
  const userPlaylists = useSyncExternalStore(subscribeUserPlaylists, getUserPlaylists, getUserPlaylists);
  const likedIds = useSyncExternalStore(subscribeLikedPlaylists, getLikedPlaylistIds, getLikedPlaylistIds);
  return useMemo(() => buildAllPlaylists(userPlaylists, likedIds), [userPlaylists, likedIds]);
}
