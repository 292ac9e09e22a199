// An ordered playlist that starts near the daypart's energy and then chains the best transitions.

import { BUSINESS_RULES, TIME_OF_DAY_RULES, ruleFor, type Daypart } from './rules';
import { catalogueIndex, type CatalogueIndex } from './catalogueIndex';
import { transitionScore } from './scoring';
import type { SmartTrack } from './smartTrack';
import { TransitionPool } from './transitionPool';

export interface PlaylistOptions {
  genres?: readonly string[];
  businessType?: string | null;
  timeOfDay?: Daypart | null;
  maxTracks?: number;
  avoidIds?: Iterable<number>;
}

/** Target energy of the first track without a daypart. */
const DEFAULT_TARGET_ENERGY = 40;

export function generatePlaylist<T extends SmartTrack>(
  tracks: readonly T[],
  { genres = [], businessType = null, timeOfDay = null, maxTracks = 50, avoidIds = [] }: PlaylistOptions = {},
): T[] {
  const business = ruleFor(BUSINESS_RULES, businessType);
  const daypart = ruleFor(TIME_OF_DAY_RULES, timeOfDay);
  const avoid = new Set(avoidIds);
  const admitted = (t: T) =>
    (genres.length === 0 || (t.genre !== undefined && genres.includes(t.genre))) &&
    (!business ||
      ((t.energy ?? 0) <= business.maxEnergy &&
        (t.bpm ?? 0) <= business.maxBpm &&
        (genres.length > 0 || (t.genre !== undefined && business.genres.includes(t.genre))))) &&
    (!daypart || (t.bpm ?? 0) <= daypart.maxBpm) &&
    !avoid.has(t.id);
  // Positions in `tracks` of the admitted tracks, in catalogue order.
  const pool: number[] = [];
  tracks.forEach((t, i) => {
    if (admitted(t)) pool.push(i);
  });
  if (pool.length === 0 || maxTracks <= 0) return [];

  const index = catalogueIndex(tracks);
  const target = daypart?.targetEnergy ?? DEFAULT_TARGET_ENERGY;
  let first = 0;
  for (let i = 1; i < pool.length; i++) {
    if (Math.abs(index.targetEnergy[pool[i]] - target) < Math.abs(index.targetEnergy[pool[first]] - target)) first = i;
  }
  const taken = new Uint8Array(tracks.length);
  taken[pool[first]] = 1;
  const playlist = [pool[first]];
  const length = Math.min(maxTracks, pool.length);
  const open = (position: number) => taken[position] === 0;
  const search = index.scoresAreBounded ? new TransitionPool(index, pool) : null;
  while (playlist.length < length) {
    // The best transition from the last track; the earliest in the pool wins a tie.
    const last = playlist[playlist.length - 1];
    const next = search ? search.best(last, open) : bestByScan(index, pool, last, open);
    taken[next] = 1;
    playlist.push(next);
  }
  return playlist.map((position) => tracks[position]);
}

/** The same choice by scoring every open track of the pool, for catalogues whose scores are unbounded. */
function bestByScan<T extends SmartTrack>(
  index: CatalogueIndex<T>,
  pool: readonly number[],
  from: number,
  open: (position: number) => boolean,
): number {
  const harmonic = index.harmonicRow(index.keys[index.keyOf[from]]);
  let best = -1;
  let bestScore = -1;
  for (const position of pool) {
    if (!open(position)) continue;
    if (best < 0) best = position;
    const score = transitionScore(
      harmonic[index.keyOf[position]] === 1,
      index.bpm[from],
      index.bpm[position],
      index.transitionEnergy[from],
      index.transitionEnergy[position],
    );
    if (score > bestScore) {
      bestScore = score;
      best = position;
    }
  }
  return best;
}
