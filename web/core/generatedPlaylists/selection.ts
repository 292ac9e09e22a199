/**
 * How a generated playlist picks its tracks: rank every track by its fit, keep those that fit well enough
 * (at least a handful), then draw the night's selection and order from them with a generator seeded by the
 * night and the playlist, so that the same night and the same tracks always give the same playlist.
 */
import type { RankedTrack } from './axes';

export type Random = () => number;

/** A small seeded generator (mulberry32). */
export function seededRandom(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** A 32-bit seed from a text (FNV-1a over UTF-16 code units). */
export function seedOf(text: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return hash >>> 0;
}

/** The local calendar date of `now` as "YYYY-MM-DD": the playlists change when it changes. */
export function nightOf(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** Local midnight of a night, as ISO text. */
export function nightStart(night: string): string {
  const [year, month, day] = night.split('-').map(Number);
  return new Date(year, month - 1, day).toISOString();
}

export interface SelectionOptions {
  /** The most tracks a playlist holds. */
  readonly size: number;
  /** Tracks kept even when they fit poorly, so a narrow catalogue still fills a playlist. */
  readonly minimum: number;
  /** A fit below this keeps a track out, once the minimum is reached. */
  readonly threshold: number;
}

export const DEFAULT_SELECTION: SelectionOptions = Object.freeze({ size: 24, minimum: 5, threshold: 0.55 });

/** How many tracks a playlist holds for a pool of this size: about two thirds of it, within bounds. */
export function playlistSize(poolSize: number, options: SelectionOptions = DEFAULT_SELECTION): number {
  return Math.max(Math.min(options.minimum, poolSize), Math.min(options.size, Math.round(poolSize * 0.65)));
}

/**
 * The ids of the night's selection, best-fitting track first (it gives the cover), the rest in the
 * night's order. Tracks are considered in id order, so the order of `tracks` does not matter.
 */
export function selectTracks<T extends RankedTrack>(
  tracks: readonly T[],
  fit: (track: T) => number,
  random: Random,
  options: SelectionOptions = DEFAULT_SELECTION,
): number[] {
  const ranked = [...tracks]
    .sort((a, b) => a.id - b.id)
    .map((track) => ({ track, score: fit(track) }))
    .sort((a, b) => b.score - a.score || a.track.id - b.track.id);
  if (ranked.length === 0) return [];
  const size = playlistSize(ranked.length, options);
  const fitting = ranked.filter((entry, index) => index < size && (index < options.minimum || entry.score >= options.threshold));
  // A few more candidates than places, so the night's draw can vary which of the good ones play.
  const candidates = ranked.slice(0, Math.min(ranked.length, fitting.length + Math.ceil(fitting.length / 3)));
  const [lead, ...rest] = candidates;
  const chosen = [lead];
  const pool = [...rest];
  while (chosen.length < fitting.length && pool.length > 0) {
    const weights = pool.map((entry) => Math.max(0.01, entry.score) ** 2);
    let pick = random() * weights.reduce((sum, weight) => sum + weight, 0);
    let index = 0;
    while (index < pool.length - 1 && pick >= weights[index]) pick -= weights[index++];
    chosen.push(pool.splice(index, 1)[0]);
  }
  const tail = chosen.slice(1);
  for (let i = tail.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [tail[i], tail[j]] = [tail[j], tail[i]];
  }
  return [lead, ...tail].map((entry) => entry.track.id);
}
