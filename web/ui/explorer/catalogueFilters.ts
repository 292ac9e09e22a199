/**
 * What the explorer and the two browse pages list: genres found in the tracks, the newest tracks, the
 * season and its tracks, the track grid's filter, and the playlist browser's facet chips and matching.
 * Plain functions over the catalogue so that every combination can be checked without a page.
 */
import { isComposedTrack } from '../../core/composed/composedTrack';
import { BUSINESS_TYPE_LABELS, type CuratedPlaylist, type Track } from '../../core/tracks';

/** Distinct non-empty genres of the tracks, in ascending code-unit order. */
export function explorerGenres(tracks: readonly Track[]): string[] {
  const genres = new Set<string>();
  for (const track of tracks) if (track.genre) genres.add(track.genre);
  return [...genres].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

/** Tracks of one genre, compared without regard to case, in catalogue order. */
export function tracksOfGenre(tracks: readonly Track[], genre: string): Track[] {
  const wanted = genre.toLowerCase();
  return tracks.filter((track) => (track.genre ?? '').toLowerCase() === wanted);
}

/** Compositions, most recently composed first, before the other tracks. */
function byNewestComposition(a: Track, b: Track): number {
  const aAt = isComposedTrack(a) ? a.composedAt : null;
  const bAt = isComposedTrack(b) ? b.composedAt : null;
  if (aAt !== null && bAt !== null) return bAt - aAt;
  return aAt !== null ? -1 : bAt !== null ? 1 : 0;
}

/**
 * The tracks, newest first, at most `limit` of them: the compositions by the time they were composed,
 * then the others by highest id (a missing id counts as 0).
 */
export function newestTracks(tracks: readonly Track[], limit = 20): Track[] {
  return [...tracks].sort((a, b) => byNewestComposition(a, b) || (b.id ?? 0) - (a.id ?? 0)).slice(0, limit);
}

/** The newest compositions first, then the other tracks in their own order, at most `limit` of them. */
export function latestAdded(tracks: readonly Track[], limit: number): Track[] {
  return [...tracks].sort(byNewestComposition).slice(0, limit);
}

export type SeasonKey = 'printemps' | 'été' | 'automne' | 'hiver';

export interface Season {
  key: SeasonKey;
  label: string;
  description: string;
  keywords: readonly string[];
}

const SPRING: Season = {
  key: 'printemps',
  label: 'Printemps',
  description: 'Chill matinaux, terrasses naissantes',
  keywords: ['lounge', 'jazz', 'chill'],
};
const SUMMER: Season = { key: 'été', label: 'Été', description: 'Énergie soir, transats, BBQ', keywords: ['house', 'tropical', 'electro'] };
const AUTUMN: Season = {
  key: 'automne',
  label: 'Automne',
  description: 'Cosy, dîners, ambiance feutrée',
  keywords: ['jazz', 'soul', 'lounge'],
};
const WINTER: Season = {
  key: 'hiver',
  label: 'Hiver',
  description: 'Fêtes, raclette, soirées tardives',
  keywords: ['pop', 'electro', 'hip-hop'],
};

/** The season of a local date: March–May, June–August, September–November, December–February. */
export function seasonOf(date: Date): Season {
  const month = date.getMonth() + 1;
  if (month >= 3 && month <= 5) return SPRING;
  if (month >= 6 && month <= 8) return SUMMER;
  if (month >= 9 && month <= 11) return AUTUMN;
  return WINTER;
}

/** The first `limit` tracks whose lower-cased genre contains one of the season's keywords. */
export function seasonalTracks(tracks: readonly Track[], season: Season, limit = 10): Track[] {
  return tracks
    .filter((track) => {
      const genre = (track.genre ?? '').toLowerCase();
      return season.keywords.some((keyword) => genre.includes(keyword));
    })
    .slice(0, limit);
}

/** The track grid's filter: a genre chip (`all` for none) and a text sought in the title or subgenre. */
export function browseTracks(tracks: readonly Track[], genre: string, text: string): Track[] {
  const sought = text.toLowerCase();
  return tracks.filter((track) => {
    if (genre !== 'all' && track.genre !== genre) return false;
    if (!sought) return true;
    return track.title.toLowerCase().includes(sought) || track.subgenre.toLowerCase().includes(sought);
  });
}

export type FacetGroup = 'businessTypes' | 'genres' | 'moods';

/** The three chip groups of the playlist browser, in the order they are drawn. */
export const FACET_GROUPS: readonly { group: FacetGroup; title: string; param: string }[] = [
  { group: 'businessTypes', title: 'Type de commerce', param: 'type' },
  { group: 'genres', title: 'Genre', param: 'genre' },
  { group: 'moods', title: 'Ambiance', param: 'mood' },
];

const FACET_LABELS: Readonly<Record<FacetGroup, Readonly<Record<string, string>>>> = {
  businessTypes: BUSINESS_TYPE_LABELS,
  genres: {
    'jazz-swing': 'Jazz',
    'bossa-nova': 'Bossa nova',
    'deep-house': 'Deep house',
    rnb: 'R&B',
    'lo-fi': 'Lo-fi',
    lofi: 'Lo-fi',
    edm: 'EDM',
    ambient: 'Ambient',
    chill: 'Chill',
    lounge: 'Lounge',
    classical: 'Classique',
    pop: 'Pop',
    indie: 'Indie',
    rock: 'Rock',
    electronic: 'Électronique',
    acoustic: 'Acoustique',
    blues: 'Blues',
  },
  moods: {
    jazz: 'Jazz',
    chill: 'Chill',
    lounge: 'Lounge',
    acoustic: 'Acoustique',
    pop: 'Pop',
    ambient: 'Ambient',
    classical: 'Classique',
    energetic: 'Énergique',
    romantic: 'Romantique',
    focus: 'Focus',
  },
};

/** A chip's label; a value without one is shown unchanged. */
export function facetLabel(group: FacetGroup, value: string): string {
  return Object.hasOwn(FACET_LABELS[group], value) ? FACET_LABELS[group][value] : value;
}

export type FacetPlaylist = Pick<CuratedPlaylist, 'name' | 'description' | FacetGroup>;

/** The distinct values of one facet across the playlists, sorted ascending. */
export function facetValues(playlists: readonly FacetPlaylist[], group: FacetGroup): string[] {
  const values = new Set<string>();
  for (const playlist of playlists) for (const value of playlist[group] ?? []) values.add(value);
  return [...values].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

export interface PlaylistFilters {
  search: string;
  businessTypes: readonly string[];
  genres: readonly string[];
  moods: readonly string[];
}

export const NO_FILTERS: PlaylistFilters = { search: '', businessTypes: [], genres: [], moods: [] };

export function isFiltering(filters: PlaylistFilters): boolean {
  return filters.search.trim() !== '' || filters.businessTypes.length > 0 || filters.genres.length > 0 || filters.moods.length > 0;
}

/**
 * Curated playlists that pass every active part: the search text in the name and description, and in
 * each chip group (when any chip of it is on) at least one of the playlist's values.
 */
export function matchPlaylists<P extends FacetPlaylist>(playlists: readonly P[], filters: PlaylistFilters): P[] {
  const sought = filters.search.trim().toLowerCase();
  const passes = (active: readonly string[], values: readonly string[] | undefined) =>
    active.length === 0 || (values ?? []).some((value) => active.includes(value));
  return playlists.filter(
    (playlist) =>
      (!sought || `${playlist.name} ${playlist.description}`.toLowerCase().includes(sought)) &&
      passes(filters.businessTypes, playlist.businessTypes) &&
      passes(filters.genres, playlist.genres) &&
      passes(filters.moods, playlist.moods),
  );
}

/** "{n} playlist(s)", counting the user's playlists only when nothing filters, and " · filtrées" when something does. */
export function playlistCountLine(matching: number, userPlaylists: number, filtering: boolean): string {
  const count = filtering ? matching : matching + userPlaylists;
  return `${count} playlist${count > 1 ? 's' : ''}${filtering ? ' · filtrées' : ''}`;
}

/** Filters read from the page's address: `q`, and repeated `type`, `genre` and `mood` values. */
export function filtersFromParams(params: URLSearchParams): PlaylistFilters {
  const values = (name: string) => [...new Set(params.getAll(name).filter((value) => value !== ''))];
  return { search: params.get('q') ?? '', businessTypes: values('type'), genres: values('genre'), moods: values('mood') };
}

/** The address's query for a set of filters; empty parts are left out. */
export function paramsFromFilters(filters: PlaylistFilters): URLSearchParams {
  const params = new URLSearchParams();
  if (filters.search) params.set('q', filters.search);
  for (const { group, param } of FACET_GROUPS) for (const value of filters[group]) params.append(param, value);
  return params;
}

/** The filters with one chip switched on or off. */
export function toggleFacet(filters: PlaylistFilters, group: FacetGroup, value: string): PlaylistFilters {
  const active = filters[group];
  return { ...filters, [group]: active.includes(value) ? active.filter((v) => v !== value) : [...active, value] };
}
