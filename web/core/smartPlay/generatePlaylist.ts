// An ordered playlist that starts near the daypart's energy and then chains the best transitions.

import { BUSINESS_RULES, TIME_OF_DAY_RULES, ruleFor, type Daypart } from './rules';
import { scoreTransition } from './scoring';
import { energyOrNeutral, type SmartTrack } from './smartTrack';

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
  let pool = [...tracks];
  if (genres.length > 0) pool = pool.filter((t) => t.genre !== undefined && genres.includes(t.genre));
  const business = ruleFor(BUSINESS_RULES, businessType);
  if (business) {
    pool = pool.filter(
      (t) =>
        (t.energy ?? 0) <= business.maxEnergy &&
        (t.bpm ?? 0) <= business.maxBpm &&
        (genres.length > 0 || (t.genre !== undefined && business.genres.includes(t.genre))),
    );
  }
  const daypart = ruleFor(TIME_OF_DAY_RULES, timeOfDay);
  if (daypart) pool = pool.filter((t) => (t.bpm ?? 0) <= daypart.maxBpm);
  const avoid = new Set(avoidIds);
  pool = pool.filter((t) => !avoid.has(t.id));
  if (pool.length === 0 || maxTracks <= 0) return [];

  const target = daypart?.targetEnergy ?? DEFAULT_TARGET_ENERGY;
  let firstIndex = 0;
  pool.forEach((t, i) => {
    if (Math.abs(energyOrNeutral(t.energy) - target) < Math.abs(energyOrNeutral(pool[firstIndex].energy) - target)) {
      firstIndex = i;
    }
  });
  const playlist = pool.splice(firstIndex, 1);
  while (playlist.length < maxTracks && pool.length > 0) {
    const last = playlist[playlist.length - 1];
    let bestIndex = 0;
    let bestScore = -1;
    pool.forEach((t, i) => {
      const score = scoreTransition(last, t);
      if (score > bestScore) {
        bestScore = score;
        bestIndex = i;
      }
    });
    playlist.push(pool.splice(bestIndex, 1)[0]);
  }
  return playlist;
}
