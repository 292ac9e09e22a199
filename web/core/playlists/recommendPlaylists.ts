/** The sidebar's suggestions: the business type's core playlists the shop has neither liked nor copied. */
import { BUSINESS_PLAYLISTS, getCuratedPlaylistById, type BusinessType, type CuratedPlaylist } from '../tracks';

export function recommendPlaylists(
  businessType: BusinessType | string | null | undefined,
  likedPlaylistIds: Iterable<string>,
  userPlaylists: readonly { id: string }[],
  max = 3,
): CuratedPlaylist[] {
  if (!businessType) return [];
  const excluded = new Set<string>([...likedPlaylistIds, ...userPlaylists.map((p) => p.id)]);
  const ids = BUSINESS_PLAYLISTS[businessType as BusinessType] ?? [];
  return ids
    .filter((id) => !excluded.has(id))
    .flatMap((id) => {
      const playlist = getCuratedPlaylistById(id);
      return playlist ? [playlist] : [];
    })
    .slice(0, max);
}
