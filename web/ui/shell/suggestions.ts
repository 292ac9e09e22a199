// The sidebar's suggestions: the business type's own playlists the shop has neither liked nor copied.
import { BUSINESS_PLAYLISTS, getCuratedPlaylistById, type BusinessType, type CuratedPlaylist } from '../../core/tracks';

export const MAX_SUGGESTIONS = 3;

export function sidebarSuggestions(
  businessType: string | null | undefined,
  likedPlaylistIds: ReadonlySet<string>,
  userPlaylists: readonly { id: string }[],
): CuratedPlaylist[] {
  if (!businessType) return [];
  const owned = new Set(userPlaylists.map((playlist) => playlist.id));
  return (BUSINESS_PLAYLISTS[businessType as BusinessType] ?? [])
    .filter((id) => !likedPlaylistIds.has(id) && !owned.has(id))
    .flatMap((id) => getCuratedPlaylistById(id) ?? [])
    .slice(0, MAX_SUGGESTIONS);
}
