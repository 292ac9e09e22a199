/** Host descriptions of composed tracks for tests: a whole steady-state catalogue, or one track. */
import type { HostComposedTrack } from '../../../bridge/composer';
import { COMPOSED_ID_BASE } from '../composedTrack';

/** The composer's styles in the host's order, with the page's genre and a usual tempo for each. */
export const COMPOSER_STYLES: readonly { style: string; genre: string; subgenre: string; bpm: number; energy: number }[] = [
  { style: 'jazz_cafe', genre: 'jazz-swing', subgenre: 'Jazz Café', bpm: 95, energy: 35 },
  { style: 'dinner_lounge', genre: 'lounge', subgenre: 'Dîner Lounge', bpm: 78, energy: 25 },
  { style: 'bossa_nova', genre: 'bossa-nova', subgenre: 'Bossa Nova', bpm: 110, energy: 40 },
  { style: 'ambient_spa', genre: 'ambient', subgenre: 'Ambient & Spa', bpm: 65, energy: 15 },
  { style: 'chill_downtempo', genre: 'chill', subgenre: 'Chill Downtempo', bpm: 78, energy: 30 },
  { style: 'indie_pop', genre: 'indie', subgenre: 'Indie Pop', bpm: 105, energy: 55 },
  { style: 'elegant_lounge', genre: 'lounge', subgenre: 'Elegant Lounge', bpm: 72, energy: 28 },
  { style: 'electronic_energy', genre: 'edm', subgenre: 'Electronic Energy', bpm: 124, energy: 80 },
  { style: 'deep_house', genre: 'deep-house', subgenre: 'Deep House', bpm: 118, energy: 55 },
  { style: 'smooth_rnb', genre: 'rnb', subgenre: 'Smooth R&B', bpm: 88, energy: 50 },
  { style: 'dream_pop', genre: 'indie', subgenre: 'Dream Pop', bpm: 100, energy: 45 },
];

const CAMELOT = ['1A', '2A', '3A', '4A', '5A', '6A', '7A', '8A', '9A', '10A', '11A', '12A', '1B', '5B', '8B', '11B'];

export function composedId(styleIndex: number, seed: number): number {
  return COMPOSED_ID_BASE + styleIndex * 10_000_000_000 + seed;
}

/** One composed track of a style, its fields derived from the seed. */
export function hostComposedTrack(styleIndex: number, seed: number, overrides: Partial<HostComposedTrack> = {}): HostComposedTrack {
  const style = COMPOSER_STYLES[styleIndex];
  const id = composedId(styleIndex, seed);
  return {
    id,
    title: `${style.subgenre} n° ${seed}`,
    artist: 'Calmeria AI',
    genre: style.genre,
    subgenre: style.subgenre,
    // Tempo and energy spread around the style's own, as the composer varies them.
    bpm: style.bpm - 8 + ((seed * 7) % 17),
    key: 'C',
    camelot: CAMELOT[(seed * 5 + styleIndex) % CAMELOT.length],
    energy: Math.max(5, Math.min(95, style.energy - 10 + ((seed * 3) % 21))),
    brightness: 40 + (seed % 30),
    duration: 150 + ((seed * 37) % 121),
    file: `/composed/${id}.mp3`,
    composed_at: 1_700_000_000_000 + seed * 60_000 + styleIndex,
    style: style.style,
    ...overrides,
  };
}

/** `perStyle` tracks of every style, oldest first (seeds 1..perStyle, composed in turn). */
export function steadyStateTracks(perStyle: number): HostComposedTrack[] {
  const tracks: HostComposedTrack[] = [];
  for (let seed = 1; seed <= perStyle; seed++) {
    for (let styleIndex = 0; styleIndex < COMPOSER_STYLES.length; styleIndex++) tracks.push(hostComposedTrack(styleIndex, seed));
  }
  return tracks;
}
