import { TRACKS, type Track } from '../../core/tracks';
import { NO_FILTERS, genreChips, passesFilters, toggleGenre, toggleRange, type SearchFilters } from './filters';
import { createPlaylistMatcher } from './matchers';
import { inlineResults } from './results';

function track(bpm: number, energy: number, genre: Track['genre'] = 'lounge'): Track {
  return { ...TRACKS[0], bpm, energy, genre };
}

const filters = (patch: Partial<SearchFilters>): SearchFilters => ({ ...NO_FILTERS, ...patch });

describe('passesFilters', () => {
  it.each([
    { bpm: 90, energy: 50, genre: 'lounge' as Track['genre'], active: filters({ tempo: 'slow' }), passes: true },
    { bpm: 90, energy: 50, genre: 'lounge' as Track['genre'], active: filters({ tempo: 'mid' }), passes: true },
    { bpm: 91, energy: 50, genre: 'lounge' as Track['genre'], active: filters({ tempo: 'slow' }), passes: false },
    { bpm: 120, energy: 50, genre: 'lounge' as Track['genre'], active: filters({ tempo: 'fast' }), passes: true },
    { bpm: 119, energy: 50, genre: 'lounge' as Track['genre'], active: filters({ tempo: 'fast' }), passes: false },
    { bpm: 100, energy: 40, genre: 'lounge' as Track['genre'], active: filters({ energy: 'low' }), passes: true },
    { bpm: 100, energy: 40, genre: 'lounge' as Track['genre'], active: filters({ energy: 'mid' }), passes: true },
    { bpm: 100, energy: 71, genre: 'lounge' as Track['genre'], active: filters({ energy: 'mid' }), passes: false },
    { bpm: 100, energy: 70, genre: 'lounge' as Track['genre'], active: filters({ energy: 'high' }), passes: true },
    { bpm: 100, energy: 50, genre: 'edm' as Track['genre'], active: filters({ genres: ['lounge', 'edm'] }), passes: true },
    { bpm: 100, energy: 50, genre: 'pop' as Track['genre'], active: filters({ genres: ['lounge', 'edm'] }), passes: false },
    {
      bpm: 80,
      energy: 30,
      genre: 'lounge' as Track['genre'],
      active: filters({ genres: ['lounge'], tempo: 'slow', energy: 'low' }),
      passes: true,
    },
    {
      bpm: 80,
      energy: 30,
      genre: 'lounge' as Track['genre'],
      active: filters({ genres: ['lounge'], tempo: 'slow', energy: 'high' }),
      passes: false,
    },
    { bpm: 300, energy: 100, genre: 'pop' as Track['genre'], active: NO_FILTERS, passes: true },
  ])('$genre at $bpm BPM, energy $energy, with $active → $passes', ({ bpm, energy, genre, active, passes }) => {
    expect(passesFilters(track(bpm, energy, genre), active)).toBe(passes);
  });
});

describe('chips', () => {
  it('offers the first five distinct track genres in ascending order', () => {
    expect(genreChips(TRACKS)).toEqual(['ambient', 'bossa-nova', 'chill', 'deep-house', 'edm']);
  });

  it('a genre chip adds and removes its genre; a range chip sets its range or clears it', () => {
    const one = toggleGenre(NO_FILTERS, 'edm');
    expect(toggleGenre(toggleGenre(one, 'chill'), 'edm').genres).toEqual(['chill']);
    const slow = toggleRange(NO_FILTERS, 'tempo', 'slow');
    expect(toggleRange(slow, 'tempo', 'fast').tempo).toBe('fast');
    expect(toggleRange(slow, 'tempo', 'slow').tempo).toBeNull();
  });
});

describe('inlineResults', () => {
  const playlists = createPlaylistMatcher([
    { id: 'zen-wellness', name: 'Zen Wellness', description: 'Spa, yoga' },
    { id: 'movement', name: 'Movement', description: 'Gym' },
  ]);
  const run = (query: string, active: SearchFilters = NO_FILTERS) => inlineResults(query, active, TRACKS, playlists as never);

  it('a blank query without filter lists nothing', () => {
    expect(run('  ')).toEqual({ tracks: [], playlists: [], genres: [] });
  });

  it('"≤90 BPM" with no query lists up to five tracks at 90 BPM or slower, in catalogue order', () => {
    const { tracks, playlists: found, genres } = run('', filters({ tempo: 'slow' }));
    expect(tracks.length).toBeGreaterThan(0);
    expect(tracks.length).toBeLessThanOrEqual(5);
    expect(tracks.every((t) => t.bpm <= 90)).toBe(true);
    expect(tracks.map((t) => t.id)).toEqual(
      TRACKS.filter((t) => t.bpm <= 90)
        .slice(0, 5)
        .map((t) => t.id),
    );
    expect([found, genres]).toEqual([[], []]);
  });

  it('matches the query among the filtered tracks only', () => {
    expect(run('zen').tracks.map((t) => t.title)).toEqual(['Zen Garden']);
    expect(run('zen', filters({ tempo: 'fast' })).tracks).toEqual([]);
  });

  it('lists playlists and genres whose id or French name contains the query, accents ignored', () => {
    expect(run('zen').playlists[0].name).toBe('Zen Wellness');
    expect(run('bossa').genres).toEqual(['bossa-nova']);
    expect(run('house').genres).toEqual(['deep-house']);
    expect(run('JAZZ').genres).toEqual(['jazz-swing']);
  });

  it('keeps five tracks, three playlists and three genres at most', () => {
    const many = createPlaylistMatcher(Array.from({ length: 9 }, (_, i) => ({ name: `Calmeria ${i}` })));
    const result = inlineResults('calmeria', NO_FILTERS, TRACKS, many as never);
    expect([result.tracks.length, result.playlists.length]).toEqual([5, 3]);
    expect(inlineResults('e', NO_FILTERS, TRACKS, many as never).genres).toHaveLength(3);
  });
});
