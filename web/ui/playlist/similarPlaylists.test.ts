import { CURATED_PLAYLISTS, getCuratedPlaylistById } from '../../core/tracks';
import { similarHeading, similarityScore, similarPlaylists } from './similarPlaylists';

describe('similar playlists', () => {
  it('scores 3 per shared genre, 2 per shared business type, 1 per shared mood', () => {
    const shown = { id: 'a', genres: ['edm', 'rnb'], businessTypes: ['gym'], moods: ['pop', 'energetic'] };
    const other = { id: 'b', genres: ['rnb', 'edm', 'chill'], businessTypes: ['gym', 'bar'], moods: ['energetic'] };
    expect(similarityScore(shown, other)).toBe(3 * 2 + 2 * 1 + 1);
  });

  it('keeps at most eight, best first, catalogue order on ties, never the shown one', () => {
    const movement = getCuratedPlaylistById('movement')!;
    const result = similarPlaylists(movement, CURATED_PLAYLISTS);
    expect(result.length).toBe(8);
    expect(result.map((p) => p.id)).not.toContain('movement');
    const scores = result.map((p) => similarityScore(movement, p));
    expect(scores).toEqual([...scores].sort((a, b) => b - a));
    const indexOf = (id: string) => CURATED_PLAYLISTS.findIndex((p) => p.id === id);
    for (let i = 1; i < result.length; i++) {
      if (scores[i] === scores[i - 1]) expect(indexOf(result[i].id)).toBeGreaterThan(indexOf(result[i - 1].id));
    }
    // Nothing left out scores more than the last one kept.
    const kept = new Set(result.map((p) => p.id));
    const best = Math.max(
      ...CURATED_PLAYLISTS.filter((p) => p.id !== 'movement' && !kept.has(p.id)).map((p) => similarityScore(movement, p)),
    );
    expect(best).toBeLessThanOrEqual(scores[scores.length - 1]);
  });

  it('finds nothing for a playlist without facets', () => {
    expect(similarPlaylists({ id: 'pl-1', genres: [], businessTypes: [], moods: [] }, CURATED_PLAYLISTS)).toEqual([]);
  });

  it.each([
    ['no playlist', null, 'Plus de playlists'],
    ['a labelled genre', { genres: ['jazz-swing', 'pop'], businessTypes: ['bar'] }, 'Plus de jazz'],
    ['an unlabelled genre, a labelled business', { genres: ['world'], businessTypes: ['gym'] }, 'Plus pour salle de sport'],
    ['a genre that names an object method', { genres: ['constructor'], businessTypes: [] }, 'Playlists similaires'],
    ['neither', { genres: [], businessTypes: ['ferry'] }, 'Playlists similaires'],
  ])('heading for %s', (_label, shown, heading) => {
    expect(similarHeading(shown)).toBe(heading);
  });
});
