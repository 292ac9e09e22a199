// A deterministic set of composed tracks (ids from 10^12, as the host numbers them) for the tests.
import type { GenreId, Track } from '../tracks';
import { seededRandom } from './selection';

const STYLES: readonly [GenreId, number, number][] = [
  // genre, tempo, energy at the style's centre
  ['jazz-swing', 100, 35],
  ['lounge', 80, 28],
  ['bossa-nova', 112, 42],
  ['ambient', 66, 14],
  ['chill', 84, 30],
  ['indie', 106, 52],
  ['edm', 126, 82],
  ['deep-house', 120, 60],
  ['rnb', 90, 48],
];

export function composedTracks(count: number, seed = 7): Track[] {
  const random = seededRandom(seed);
  return Array.from({ length: count }, (_, index) => {
    const style = index % STYLES.length;
    const [genre, bpm, energy] = STYLES[style];
    const trackSeed = 1 + index;
    const id = 1_000_000_000_000 + style * 10_000_000_000 + trackSeed;
    return {
      id,
      title: `Composition ${index + 1}`,
      artist: 'Calmeria AI',
      genre,
      subgenre: genre,
      duration: 150,
      bpm: Math.round(bpm + (random() - 0.5) * 12),
      energy: Math.round(Math.min(100, Math.max(0, energy + (random() - 0.5) * 16))),
      key: 'C',
      camelot: '8B',
      brightness: Math.round(30 + random() * 40),
      file: `/composed/${id}.mp3`,
      cover: '',
    };
  });
}
