// Deterministic synthetic catalogues for smart play's benchmarks and its recorded-output tests.
import type { PlayedEntry, RandomSource, SmartTrack } from './smartTrack';

const CAMELOT = Array.from({ length: 24 }, (_, i) => `${(i % 12) + 1}${i < 12 ? 'A' : 'B'}`);
const GENRES = ['jazz-swing', 'lounge', 'bossa-nova', 'ambient', 'chill', 'indie', 'edm', 'deep-house', 'rnb'];
const ARTISTS = ['Calmeria AI', 'Calmeria AI', 'Calmeria AI', 'Still Corners', 'Guest One', 'Guest Two'];
/** Values a hand-edited or imported catalogue may hold: missing, zero, malformed. */
const ODD_CAMELOT = [undefined, '', '13A', '8a', '01A', '0B'];

/** A small seeded generator (mulberry32), so every run sees the same catalogue. */
export function seededRandom(seed: number): RandomSource {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export interface CatalogueShape {
  /** Share of tracks with missing, zero or malformed fields (0 for a clean catalogue). */
  oddShare?: number;
}

export function syntheticCatalogue(size: number, random: RandomSource, { oddShare = 0 }: CatalogueShape = {}): SmartTrack[] {
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  return Array.from({ length: size }, (_, i) => {
    const genre = pick(GENRES);
    const track = {
      id: i + 1,
      artist: pick(ARTISTS) as string | undefined,
      genre: genre as string | undefined,
      subgenre: `${genre}-${Math.floor(random() * 4)}` as string | undefined,
      bpm: (60 + Math.floor(random() * 80)) as number | undefined,
      energy: Math.floor(random() * 100) as number | undefined,
      camelot: pick(CAMELOT) as string | undefined,
    };
    if (oddShare > 0 && random() < oddShare) {
      const field = Math.floor(random() * 6);
      if (field === 0) track.camelot = pick(ODD_CAMELOT);
      else if (field === 1) track.bpm = random() < 0.5 ? undefined : 0;
      else if (field === 2) track.energy = random() < 0.5 ? undefined : 0;
      else if (field === 3) track.subgenre = undefined;
      else if (field === 4) track.artist = undefined;
      else track.genre = undefined;
    }
    return track;
  });
}

/** The newest `count` plays of the catalogue's first tracks, four minutes apart, newest first. */
export function syntheticHistory(tracks: readonly SmartTrack[], count: number, now: number): PlayedEntry[] {
  return tracks.slice(0, Math.min(count, tracks.length)).map((t, i) => ({ trackId: t.id, playedAt: now - i * 240000 }));
}
