/**
 * The fuzzy matchers of both search surfaces (Bitap scoring through fuse.js): tracks over weighted keys,
 * playlists and genres over their names. A score of 0 is a perfect match and 1 matches anything; records
 * scoring above the threshold are dropped. Case and accents never matter ("cafe" finds "Café du Matin").
 */
import Fuse, { type IFuseOptions } from 'fuse.js';
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import type { CuratedPlaylist, Genre, Track } from '../../core/tracks';

const MIN_QUERY_LENGTH = 2;

const SHARED_OPTIONS = {
  threshold: 0.35,
  ignoreLocation: true,
  minMatchCharLength: MIN_QUERY_LENGTH,
  shouldSort: true,
  isCaseSensitive: false,
  ignoreDiacritics: true,
} as const;

/** Keys a track lacks (album, mood) contribute nothing; `bpm` is matched as its decimal text. */
export const TRACK_MATCH_OPTIONS: IFuseOptions<Track> = {
  ...SHARED_OPTIONS,
  includeScore: true,
  keys: [
    { name: 'title', weight: 0.4 },
    { name: 'artist', weight: 0.25 },
    { name: 'album', weight: 0.15 },
    { name: 'genre', weight: 0.1 },
    { name: 'mood', weight: 0.06 },
    { name: 'bpm', weight: 0.04 },
  ],
};

export const PLAYLIST_MATCH_OPTIONS: IFuseOptions<{ name: string; description?: string }> = {
  ...SHARED_OPTIONS,
  includeScore: false,
  keys: ['name', 'description'],
};

export const GENRE_MATCH_OPTIONS: IFuseOptions<Genre> = {
  ...SHARED_OPTIONS,
  includeScore: false,
  keys: ['name'],
};

/** A playlist the search can find: one of the catalogue's or one of the shop's own. */
export type SearchPlaylist = CuratedPlaylist | UserPlaylist;

export interface Matcher<T> {
  /** The records matching `query`, best first, at most `limit`; none for a blank query. */
  search(query: string, limit: number): T[];
}

function matcherOver<T>(records: readonly T[], options: IFuseOptions<T>): Matcher<T> {
  const fuse = new Fuse<T>(records, options);
  return {
    search(query, limit) {
      const pattern = query.trim();
      // Bitap's own minimum counts matched characters anywhere ("z" would find "jazz"): a one-letter
      // query finds nothing at all.
      if ([...pattern].length < MIN_QUERY_LENGTH || limit <= 0) return [];
      return fuse.search(pattern, { limit }).map((result) => result.item);
    },
  };
}

export function createTrackMatcher(tracks: readonly Track[]): Matcher<Track> {
  return matcherOver(tracks, TRACK_MATCH_OPTIONS);
}

export function createPlaylistMatcher<P extends { name: string; description?: string }>(playlists: readonly P[]): Matcher<P> {
  return matcherOver(playlists, PLAYLIST_MATCH_OPTIONS as IFuseOptions<P>);
}

export function createGenreMatcher(genres: readonly Genre[]): Matcher<Genre> {
  return matcherOver(genres, GENRE_MATCH_OPTIONS);
}

/** Lower-cases and strips accents, for the plain "contains" tests of the inline bar. */
export function foldForSearch(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}
