import { describe, expect, it } from 'vitest';
import { CURATED_PLAYLISTS, GENRES, TRACKS, type Track } from '../../core/tracks';
import { createGenreMatcher, createPlaylistMatcher, createTrackMatcher, foldForSearch } from './matchers';
import { paletteResults } from './results';

const matchers = {
  tracks: createTrackMatcher(TRACKS),
  playlists: createPlaylistMatcher(CURATED_PLAYLISTS),
  genres: createGenreMatcher(GENRES),
};

function titles(query: string): string[] {
  return matchers.tracks.search(query, 8).map((track) => track.title);
}

describe('track matching', () => {
  it.each([
    // accents and case never matter, either way round
    ['cafe', 'Café du Matin'],
    ['CAFÉ', 'Café du Matin'],
    ['Café', 'Café du Matin'],
    ['diner aux chandelles', 'Dîner aux Chandelles'],
    ['DÎNER', 'Dîner aux Chandelles'],
    // small typos
    ['bosa', 'Bossa do Sol'],
    ['zne garden', 'Zen Garden'],
    ['velvet hour', 'Velvet Hours'],
    // other keys: artist, genre id, tempo as decimal text
    ['Still Corners', 'The Trip'],
    ['deep-house', 'Late Night Groove'],
    ['124', 'Power Pulse'],
    // surrounding white space is not part of the query
    ['   trip  ', 'The Trip'],
  ])('%j finds %s first', (query, expected) => {
    expect(titles(query)[0]).toBe(expected);
  });

  it.each([
    ['', 'empty'],
    ['   \t ', 'white space only'],
    ['z', 'one letter (two matched characters at least)'],
    ['é', 'one accented letter'],
    ['qwxv', 'nothing alike'],
    ['x'.repeat(500), 'a very long query of nothing alike'],
  ])('%j finds nothing (%s)', (query) => {
    expect(titles(query)).toEqual([]);
  });

  it('ranks a match in the title above the same match in the artist', () => {
    const byArtist: Track = { ...TRACKS[0], id: 100, title: 'Night Shift', artist: 'Blue Moon Band' };
    const byTitle: Track = { ...TRACKS[0], id: 101, title: 'Blue Moon Rising', artist: 'Calmeria AI' };
    // Listed artist first, so that only the weights can put the title first.
    const matcher = createTrackMatcher([byArtist, byTitle]);
    expect(matcher.search('blue moon', 8).map((track) => track.id)).toEqual([101, 100]);
  });

  it('keeps at most the asked number, best first', () => {
    // Every catalogue track except one is by the same artist.
    expect(matchers.tracks.search('calmeria', 8)).toHaveLength(8);
    expect(matchers.tracks.search('calmeria', 3)).toHaveLength(3);
  });

  it('survives a long query made of real words', () => {
    const long = 'Ambiance douce pour bien démarrer la journée';
    expect(matchers.playlists.search(long, 5).map((p) => p.name)).toContain('Café du Matin');
  });
});

describe('palette results', () => {
  it.each([
    ['zen', 'Zen Garden', 'Zen Wellness', null],
    ['lounge', 'Dîner aux Chandelles', null, 'Lounge'],
    ['cafe', 'Café du Matin', 'Café du Matin', null],
    ['meditation', null, 'Méditation Profonde', null],
    ['tout', null, null, 'Tout'],
  ])('%j lists track %s, playlist %s, genre %s', (query, track, playlist, genre) => {
    const results = paletteResults(matchers, query);
    if (track) expect(results.tracks.map((t) => t.title)).toContain(track);
    if (playlist) expect(results.playlists.map((p) => p.name)).toContain(playlist);
    if (genre) expect(results.genres.map((g) => g.name)).toContain(genre);
  });

  it('keeps 8 tracks, 5 playlists and 5 genres at most', () => {
    const results = paletteResults(
      {
        tracks: createTrackMatcher(Array.from({ length: 20 }, (_, i) => ({ ...TRACKS[0], id: 200 + i, title: `Jazz ${i}` }))),
        playlists: createPlaylistMatcher(
          Array.from({ length: 20 }, (_, i) => ({
            id: `p${i}`,
            name: `Jazz ${i}`,
            description: '',
            cover: null,
            trackIds: [],
            createdAt: 0,
          })),
        ),
        genres: createGenreMatcher(Array.from({ length: 20 }, (_, i) => ({ ...GENRES[0], name: `Jazz ${i}` }))),
      },
      'jazz',
    );
    expect([results.tracks.length, results.playlists.length, results.genres.length]).toEqual([8, 5, 5]);
  });

  it('an empty query has no result at all', () => {
    expect(paletteResults(matchers, '')).toEqual({ tracks: [], playlists: [], genres: [] });
  });
});

describe('foldForSearch', () => {
  it.each([
    ['Café', 'cafe'],
    ['ÉNERGIE Positive', 'energie positive'],
    ['R&B', 'r&b'],
  ])('%s → %s', (text, folded) => {
    expect(foldForSearch(text)).toBe(folded);
  });
});
