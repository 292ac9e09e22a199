import { CURATED_PLAYLISTS, TRACKS, type Track } from '../../core/tracks';
import {
  NO_FILTERS,
  browseTracks,
  explorerGenres,
  facetLabel,
  facetValues,
  filtersFromParams,
  isFiltering,
  matchPlaylists,
  newestTracks,
  paramsFromFilters,
  playlistCountLine,
  seasonOf,
  seasonalTracks,
  toggleFacet,
  tracksOfGenre,
  type PlaylistFilters,
} from './catalogueFilters';

const ids = (list: readonly { id: number | string }[]) => list.map((item) => item.id);
const filters = (patch: Partial<PlaylistFilters>): PlaylistFilters => ({ ...NO_FILTERS, ...patch });

describe('explorer lists', () => {
  it('lists the nine genres that carry tracks, in code-unit order', () => {
    expect(explorerGenres(TRACKS)).toEqual(['ambient', 'bossa-nova', 'chill', 'deep-house', 'edm', 'indie', 'jazz-swing', 'lounge', 'rnb']);
  });

  it('leaves out empty genres and sorts by code unit, capitals before lower case', () => {
    const loose = [{ genre: 'lounge' }, { genre: '' }, { genre: 'Zouk' }, { genre: 'lounge' }] as unknown as Track[];
    expect(explorerGenres(loose)).toEqual(['Zouk', 'lounge']);
  });

  it.each([
    ['LOUNGE', [2, 7]],
    ['lounge', [2, 7]],
    ['Indie', [6, 11]],
    ['world', []],
    ['lou', []],
  ])('genre %s lists tracks %j', (genre, expected) => {
    expect(ids(tracksOfGenre(TRACKS, genre))).toEqual(expected);
  });

  it('puts the newest (highest id) first, a missing id last', () => {
    expect(ids(newestTracks(TRACKS).slice(0, 12))).toEqual([11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1]);
    const loose = [{ id: 3 }, { title: 'sans id' }, { id: 8 }] as unknown as Track[];
    expect(newestTracks(loose).map((t) => t.id ?? 0)).toEqual([8, 3, 0]);
  });

  it.each([
    ['2026-03-01T12:00:00', 'printemps', 'Printemps'],
    ['2026-05-31T23:59:00', 'printemps', 'Printemps'],
    ['2026-06-01T00:00:00', 'été', 'Été'],
    ['2026-08-31T12:00:00', 'été', 'Été'],
    ['2026-09-01T00:00:00', 'automne', 'Automne'],
    ['2026-11-30T12:00:00', 'automne', 'Automne'],
    ['2026-12-01T00:00:00', 'hiver', 'Hiver'],
    ['2027-01-15T12:00:00', 'hiver', 'Hiver'],
    ['2027-02-28T23:00:00', 'hiver', 'Hiver'],
  ])('%s (local time) is %s', (date, key, label) => {
    const season = seasonOf(new Date(date));
    expect([season.key, season.label]).toEqual([key, label]);
  });

  it.each([
    // lounge, jazz(-swing), chill
    ['2026-04-10T12:00:00', [1, 2, 5, 7]],
    // (deep-)house, tropical, electro: no genre of the catalogue contains "electro"
    ['2026-07-10T12:00:00', [9]],
    ['2026-10-10T12:00:00', [1, 2, 7]],
    // pop, electro, hip-hop: nothing in the catalogue
    ['2026-12-15T12:00:00', []],
  ])('seasonal tracks at %s are %j', (date, expected) => {
    expect(ids(seasonalTracks(TRACKS, seasonOf(new Date(date))))).toEqual(expected);
  });

  it('keeps at most ten seasonal tracks', () => {
    const many = Array.from({ length: 14 }, (_, i) => ({ ...TRACKS[1], id: 100 + i }));
    expect(seasonalTracks(many, seasonOf(new Date('2026-04-01T12:00:00')))).toHaveLength(10);
  });
});

describe('track grid filter', () => {
  it.each([
    ['all', '', TRACKS.map((t) => t.id)],
    ['all', 'lounge', [2, 7]],
    ['all', 'LOUNGE', [2, 7]],
    ['all', 'pop', [6, 11]],
    ['all', 'café', [1]],
    ['lounge', '', [2, 7]],
    ['lounge', 'elegant', [7]],
    ['indie', 'dream', [11]],
    ['indie', 'jazz', []],
    ['Lounge', '', []],
    ['world', '', []],
  ])('chip %s and text %j keep %j', (genre, text, expected) => {
    expect(ids(browseTracks(TRACKS, genre, text))).toEqual(expected);
  });
});

describe('playlist browser', () => {
  it('draws the chips of each group from the catalogue, sorted', () => {
    expect(facetValues(CURATED_PLAYLISTS, 'businessTypes')).toEqual([
      'bar',
      'boutique',
      'gym',
      'hotel',
      'office',
      'restaurant',
      'salon',
      'spa',
    ]);
    expect(facetValues(CURATED_PLAYLISTS, 'genres')).toEqual([
      'ambient',
      'bossa-nova',
      'chill',
      'deep-house',
      'edm',
      'indie',
      'jazz-swing',
      'lounge',
      'rnb',
    ]);
    expect(facetValues(CURATED_PLAYLISTS, 'moods')).toEqual([
      'acoustic',
      'ambient',
      'chill',
      'classical',
      'electronic',
      'energetic',
      'jazz',
      'lounge',
      'pop',
    ]);
    expect(facetValues([], 'moods')).toEqual([]);
  });

  it.each([
    ['businessTypes', 'gym', 'Salle de sport'],
    ['businessTypes', 'hotel', 'Hôtel'],
    ['genres', 'jazz-swing', 'Jazz'],
    ['genres', 'rnb', 'R&B'],
    ['genres', 'world', 'world'],
    ['moods', 'energetic', 'Énergique'],
    ['moods', 'electronic', 'electronic'],
    ['moods', 'constructor', 'constructor'],
  ] as const)('%s chip %s reads %s', (group, value, label) => {
    expect(facetLabel(group, value)).toBe(label);
  });

  it.each<[string, Partial<PlaylistFilters>, string[]]>([
    ['nothing active', {}, CURATED_PLAYLISTS.map((p) => p.id)],
    ['deep-house and gym together', { genres: ['deep-house'], businessTypes: ['gym'] }, ['movement', 'gym-cardio', 'gym-musculation']],
    [
      'two genres: either one',
      { genres: ['edm', 'rnb'] },
      [
        'cocktail-time',
        'movement',
        'bar-happy-hour',
        'bar-rooftop',
        'salon-modern',
        'salon-energique',
        'boutique-pop-fashion',
        'gym-cardio',
        'gym-musculation',
        'hotel-rooftop-pool',
      ],
    ],
    ['office, mood pop', { businessTypes: ['office'], moods: ['pop'] }, ['modern-days', 'office-creativity']],
    ['all three groups', { businessTypes: ['spa'], genres: ['bossa-nova'], moods: ['acoustic'] }, ['spa-yoga-flow', 'gym-yoga-doux']],
    ['search in the name or the description, any case', { search: '  YOGA ' }, ['zen-wellness', 'spa-yoga-flow', 'gym-yoga-doux']],
    ['search in the description', { search: 'sauna' }, ['spa-sauna']],
    ['search spanning name and description', { search: 'flow fluidité' }, ['spa-yoga-flow']],
    ['search and a chip', { search: 'yoga', businessTypes: ['gym'] }, ['spa-yoga-flow', 'gym-yoga-doux']],
    ['blank search filters nothing', { search: '   ' }, CURATED_PLAYLISTS.map((p) => p.id)],
    ['no playlist has the gym type and the jazz mood', { businessTypes: ['gym'], moods: ['jazz'] }, []],
    ["cafe is no playlist's type", { businessTypes: ['cafe'] }, []],
  ])('%s', (_label, patch, expected) => {
    expect(matchPlaylists(CURATED_PLAYLISTS, filters(patch)).map((p) => p.id)).toEqual(expected);
  });

  it.each<[number, number, boolean, string]>([
    [36, 0, false, '36 playlists'],
    [36, 2, false, '38 playlists'],
    [1, 0, false, '1 playlist'],
    [0, 1, false, '1 playlist'],
    [1, 5, true, '1 playlist · filtrées'],
    [3, 5, true, '3 playlists · filtrées'],
    [0, 5, true, '0 playlist · filtrées'],
  ])('%i matching, %i own, filtering %s: %s', (matching, own, filtering, line) => {
    expect(playlistCountLine(matching, own, filtering)).toBe(line);
  });

  it('counts a blank search as no filter, a chip or text as one', () => {
    expect(isFiltering(filters({ search: '  ' }))).toBe(false);
    expect(isFiltering(filters({ search: 'x' }))).toBe(true);
    expect(isFiltering(filters({ moods: ['pop'] }))).toBe(true);
  });

  it('keeps the filters in the address and reads them back', () => {
    const chosen = filters({ search: 'café & co', businessTypes: ['gym', 'bar'], genres: ['deep-house'], moods: ['pop'] });
    const params = paramsFromFilters(chosen);
    expect(params.toString()).toBe('q=caf%C3%A9+%26+co&type=gym&type=bar&genre=deep-house&mood=pop');
    expect(filtersFromParams(new URLSearchParams(params.toString()))).toEqual(chosen);
    expect(paramsFromFilters(NO_FILTERS).toString()).toBe('');
  });

  it('reads a hand-written address: repeated values once, empty values dropped', () => {
    expect(filtersFromParams(new URLSearchParams('genre=edm&genre=edm&genre=&mood=pop&other=1'))).toEqual(
      filters({ genres: ['edm'], moods: ['pop'] }),
    );
  });

  it('toggles a chip on and off without touching the other groups', () => {
    const on = toggleFacet(filters({ moods: ['pop'] }), 'genres', 'edm');
    expect(on).toEqual(filters({ moods: ['pop'], genres: ['edm'] }));
    expect(toggleFacet(on, 'genres', 'edm')).toEqual(filters({ moods: ['pop'], genres: [] }));
  });
});
