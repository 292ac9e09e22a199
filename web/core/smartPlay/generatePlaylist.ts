// An ordered playlist that starts near the daypart's energy and then chains the best transitions.

import { BUSINESS_RULES, TIME_OF_DAY_RULES, ruleFor, type Daypart } from './rules';
import { catalogueIndex } from './catalogueIndex';
import { transitionScore } from './scoring';
import type { SmartTrack } from './smartTrack';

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
  const taken = new Uint8Array(pool.length);
  taken[first] = 1;
  const playlist = [pool[first]];
  const length = Math.min(maxTracks, pool.length);
  while (playlist.length < length) {
    // The best transition from the last track; the earliest in the pool wins a tie.
    const last = playlist[playlist.length - 1];
    const harmonic = index.harmonicRow(index.keys[index.keyOf[last]]);
    const fromBpm = index.bpm[last];
    const fromEnergy = index.transitionEnergy[last];
    let best = -1;
    let bestScore = -1;
    for (let i = 0; i < pool.length; i++) {
      if (taken[i]) continue;
      const p = pool[i];
      const score = transitionScore(
        harmonic[index.keyOf[p]] === 1,
        fromBpm,
        index.bpm[p],
        fromEnergy,
        index.transitionEnergy[p],
      );
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    taken[best] = 1;
    playlist.push(pool[best]);
  }
  return playlist.map((position) => tracks[position]);
}
