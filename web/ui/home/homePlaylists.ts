/**
 * Which curated playlists the home page offers: those of "Reprenez l'écoute", chosen from the listening
 * history and the selected business card, and the page's playlists, each with a generated track list
 * for the business and the time of day.
 */
import type { HistoryEntry } from '../../core/storage/keys';
import { generatePlaylist, type Daypart } from '../../core/smartPlay';
import {
  BUSINESS_PLAYLISTS,
  CURATED_PLAYLISTS,
  TRACKS,
  getCuratedPlaylistById,
  tracksForIds,
  type BusinessType,
  type CuratedPlaylist,
  type Track,
} from '../../core/tracks';

export const RESUME_COUNT = 6;
export const GENERATED_TRACK_LIMIT = 30;

/** The curated playlists listed for a business type, in that order; every curated playlist without a list. */
export function playlistsForBusiness(businessType: BusinessType | null): CuratedPlaylist[] {
  const ids = businessType ? BUSINESS_PLAYLISTS[businessType] : undefined;
  if (!ids) return [...CURATED_PLAYLISTS];
  return ids.flatMap((id) => {
    const playlist = getCuratedPlaylistById(id);
    return playlist ? [playlist] : [];
  });
}

/**
 * "Reprenez l'écoute": the playlists holding the most played tracks first (each history entry counts once
 * for every playlist that holds its track; ties keep catalogue order), then the selected business's
 * playlists, then the catalogue, without repeats, six at most.
 */
export function resumePlaylists(history: readonly HistoryEntry[], businessType: BusinessType | null): CuratedPlaylist[] {
  const counts = new Map<string, number>();
  for (const entry of history) {
    for (const playlist of CURATED_PLAYLISTS) {
      if (playlist.trackIds.includes(entry.trackId)) counts.set(playlist.id, (counts.get(playlist.id) ?? 0) + 1);
    }
  }
  const played = CURATED_PLAYLISTS.filter((playlist) => (counts.get(playlist.id) ?? 0) > 0);
  // Array sort is stable: equal counts stay in catalogue order.
  played.sort((a, b) => (counts.get(b.id) ?? 0) - (counts.get(a.id) ?? 0));

  const taken = new Map(played.map((playlist) => [playlist.id, playlist]));
  for (const fill of [playlistsForBusiness(businessType), CURATED_PLAYLISTS]) {
    for (const playlist of fill) {
      if (taken.size >= RESUME_COUNT) break;
      if (!taken.has(playlist.id)) taken.set(playlist.id, playlist);
    }
  }
  return [...taken.values()].slice(0, RESUME_COUNT);
}

export type HomePlaylist = CuratedPlaylist & { dynamicTracks: Track[] };

/**
 * The page's playlists, each with `dynamicTracks`: its own tracks (the whole catalogue when none resolve)
 * ordered for the business type and the daypart, at most 30.
 */
export function homePlaylists(businessType: BusinessType | null, daypart: Daypart): HomePlaylist[] {
  return playlistsForBusiness(businessType).map((playlist) => {
    const own = tracksForIds(playlist.trackIds);
    const dynamicTracks = generatePlaylist(own.length > 0 ? own : TRACKS, {
      businessType,
      timeOfDay: daypart,
      maxTracks: GENERATED_TRACK_LIMIT,
    });
    return { ...playlist, dynamicTracks };
  });
}

/** What a playlist's "▶" plays: its generated list, or its own tracks when the generator kept none. */
export function tracksToPlay(playlist: HomePlaylist): Track[] {
  return playlist.dynamicTracks.length > 0 ? playlist.dynamicTracks : tracksForIds(playlist.trackIds);
}
