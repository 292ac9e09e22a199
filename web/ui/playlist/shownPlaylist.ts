/**
 * Which playlist `/playlist/:id` shows, in one normalised shape, and the tracks it plays. A user playlist
 * is read live; otherwise the playlist last opened (which may carry a generated track list) when it has
 * that id; otherwise the curated playlist, or the playlist generated on this computer tonight. Ids are
 * compared as text.
 */
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import type { OpenedPlaylist } from '../../core/stores/uiStore';
import { getCuratedPlaylistById, tracksForIds, type Track } from '../../core/tracks';

export type PlaylistSource = 'user' | 'current' | 'curated' | 'generated';

export interface ShownPlaylist {
  id: string;
  name: string;
  description: string;
  cover: string | null;
  icon: string | null;
  /** A plain colour for the header, or null for the accent colour. */
  color: string | null;
  trackIds: number[];
  dynamicTracks: Track[] | null;
  /** True for curated playlists. */
  isDefault: boolean;
  /** One of the shop's own playlists (editable, deletable). */
  isUserPlaylist: boolean;
  genres: string[];
  businessTypes: string[];
  moods: string[];
  source: PlaylistSource;
  /** The record as found, to hand over as the current playlist. */
  record: OpenedPlaylist;
}

type Loose = Record<string, unknown>;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const textList = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);
const idList = (value: unknown): number[] =>
  Array.isArray(value) ? value.filter((v): v is number => typeof v === 'number' && Number.isInteger(v)) : [];

/** Listings carry a gradient in `color`; only a plain colour can start the header's own gradient. */
function plainColour(value: unknown): string | null {
  const colour = text(value).trim();
  return colour && !colour.includes('gradient') ? colour : null;
}

function isTrack(value: unknown): value is Track {
  return (
    typeof value === 'object' && value !== null && typeof (value as Loose).id === 'number' && typeof (value as Loose).file === 'string'
  );
}

function normalise(record: Loose, source: PlaylistSource, isUserPlaylist: boolean): ShownPlaylist {
  const dynamic = Array.isArray(record.dynamicTracks) ? record.dynamicTracks.filter(isTrack) : [];
  return {
    id: String(record.id),
    name: text(record.name),
    description: text(record.description),
    cover: text(record.cover) || null,
    icon: text(record.icon) || null,
    color: plainColour(record.color),
    trackIds: idList(record.trackIds),
    dynamicTracks: dynamic.length > 0 ? dynamic : null,
    isDefault: record.isDefault === true,
    isUserPlaylist,
    genres: textList(record.genres),
    businessTypes: textList(record.businessTypes),
    moods: textList(record.moods),
    source,
    record: record as OpenedPlaylist,
  };
}

export function resolveShownPlaylist(
  id: string | undefined,
  userPlaylists: readonly UserPlaylist[],
  currentPlaylist: OpenedPlaylist | null,
  findGenerated: (id: string) => OpenedPlaylist | null = () => null,
): ShownPlaylist | null {
  if (id === undefined || id === '') return null;
  const own = userPlaylists.find((playlist) => String(playlist.id) === id);
  if (own) return normalise(own as unknown as Loose, 'user', true);
  if (currentPlaylist && String(currentPlaylist.id) === id) return normalise(currentPlaylist as Loose, 'current', false);
  const curated = getCuratedPlaylistById(id);
  if (curated) return normalise(curated as unknown as Loose, 'curated', false);
  const generated = findGenerated(id);
  return generated ? normalise(generated as Loose, 'generated', false) : null;
}

/** The generated list when there is one, otherwise the catalogue tracks of the ids, in order. */
export function tracksOf(playlist: ShownPlaylist): Track[] {
  return playlist.dynamicTracks ?? tracksForIds(playlist.trackIds);
}

/** "{n} morceaux · {m} min", m being the whole minutes of the summed durations. */
export function summaryLine(tracks: readonly Track[]): string {
  const seconds = tracks.reduce((sum, track) => sum + (Number.isFinite(track.duration) ? track.duration : 0), 0);
  return `${tracks.length} morceaux · ${Math.floor(seconds / 60)} min`;
}
