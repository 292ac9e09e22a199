/**
 * What each search surface lists for a query: the palette's groups (tracks, playlists, genres) and the
 * inline bar's groups, which the quick filters narrow first.
 */
import { genreName, type Genre, type Track } from '../../core/tracks';
import { distinctGenres, hasActiveFilter, passesFilters, type SearchFilters } from './filters';
import { createTrackMatcher, foldForSearch, type Matcher, type SearchPlaylist } from './matchers';

export interface SearchGroups<G> {
  tracks: Track[];
  playlists: SearchPlaylist[];
  genres: G[];
}

export interface PaletteMatchers {
  tracks: Matcher<Track>;
  playlists: Matcher<SearchPlaylist>;
  genres: Matcher<Genre>;
}

export const PALETTE_LIMITS = { tracks: 8, playlists: 5, genres: 5 } as const;
export const INLINE_LIMITS = { tracks: 5, playlists: 3, genres: 3 } as const;

export function paletteResults(matchers: PaletteMatchers, query: string): SearchGroups<Genre> {
  return {
    tracks: matchers.tracks.search(query, PALETTE_LIMITS.tracks),
    playlists: matchers.playlists.search(query, PALETTE_LIMITS.playlists),
    genres: matchers.genres.search(query, PALETTE_LIMITS.genres),
  };
}

/**
 * The inline bar's results. With a blank query and no filter, none. Otherwise the tracks passing the
 * filters, matched when a query is typed (else the first five); the playlists matched by the query; the
 * track genres (ids) whose id or French name contains the query.
 */
export function inlineResults(
  query: string,
  filters: SearchFilters,
  catalogue: readonly Track[],
  playlists: Matcher<SearchPlaylist>,
): SearchGroups<string> {
  const typed = query.trim();
  if (typed === '' && !hasActiveFilter(filters)) return { tracks: [], playlists: [], genres: [] };
  const filtered = catalogue.filter((track) => passesFilters(track, filters));
  if (typed === '') return { tracks: filtered.slice(0, INLINE_LIMITS.tracks), playlists: [], genres: [] };
  const folded = foldForSearch(typed);
  return {
    tracks: createTrackMatcher(filtered).search(typed, INLINE_LIMITS.tracks),
    playlists: playlists.search(typed, INLINE_LIMITS.playlists),
    genres: distinctGenres(catalogue)
      .filter((genre) => foldForSearch(genre).includes(folded) || foldForSearch(genreName(genre)).includes(folded))
      .slice(0, INLINE_LIMITS.genres),
  };
}
