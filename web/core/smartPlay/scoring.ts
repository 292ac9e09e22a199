// How well one track follows another, how recently a track was heard, and how well it suits the
// business at this time of day.

import { isHarmonicMatch } from './camelot';
import {
  BUSINESS_ENERGY_CURVES,
  DEFAULT_CONTEXT_SCORE,
  HISTORY_HALF_LIFE_MS,
  MAX_RECENCY_PENALTY,
  MMR_LAMBDA,
  MMR_SIZE,
  RECENCY_WEIGHT,
  SCORE_WEIGHTS,
  ruleFor,
  type Daypart,
} from './rules';
import { bpmOf, energyOf, energyOrNeutral, type PlayedEntry, type SmartTrack } from './smartTrack';

export interface ScoredItem<T extends SmartTrack> {
  readonly track: T;
  readonly score: number;
}

/** Fit of a track's energy to the business's curve at this daypart, 0 to 100. */
export function scoreContext(
  businessType: string | null | undefined,
  daypart: Daypart | string | null | undefined,
  energy: number | null | undefined,
): number {
  const curve = ruleFor(BUSINESS_ENERGY_CURVES, businessType);
  if (!curve) return DEFAULT_CONTEXT_SCORE;
  const target = ruleFor(curve, daypart) || DEFAULT_CONTEXT_SCORE;
  const distance = Math.abs(energyOrNeutral(energy) - target);
  return Math.max(0, 100 - 2 * distance);
}

/**
 * How much recent plays of a track count against it, 0 to 100: each play costs 50, halved every
 * half-life (a play just now 50, two hours ago 25).
 */
export function recencyPenalty(
  trackId: number,
  history: readonly PlayedEntry[],
  halfLifeMs: number = HISTORY_HALF_LIFE_MS,
  now: number = Date.now(),
): number {
  let sum = 0;
  for (const entry of history) {
    if (entry.trackId !== trackId) continue;
    sum += RECENCY_WEIGHT * 0.5 ** ((now - (entry.playedAt ?? 0)) / halfLifeMs);
  }
  return Math.min(sum, MAX_RECENCY_PENALTY);
}

/**
 * `recencyPenalty` of every track in the history at once, for scoring many tracks against one
 * history: a track missing from the map has no penalty.
 */
export function recencyPenalties(
  history: readonly PlayedEntry[],
  halfLifeMs: number = HISTORY_HALF_LIFE_MS,
  now: number = Date.now(),
): Map<number, number> {
  const sums = new Map<number, number>();
  for (const entry of history) {
    // Summed in history order, as recencyPenalty does, so that both give the same number.
    const term = RECENCY_WEIGHT * 0.5 ** ((now - (entry.playedAt ?? 0)) / halfLifeMs);
    sums.set(entry.trackId, (sums.get(entry.trackId) ?? 0) + term);
  }
  for (const [id, sum] of sums) sums.set(id, Math.min(sum, MAX_RECENCY_PENALTY));
  return sums;
}

/** Tempo closeness with `base` as the reference: 0 at a difference of a fifteenth of it. */
export function tempoCloseness(base: number, other: number): number {
  return Math.max(0, 100 - (Math.abs(base - other) / base) * 1500);
}

export function energyCloseness(a: number, b: number): number {
  return Math.max(0, 100 - Math.abs(a - b) * 2.5);
}

/** Tempo closeness with `reference` as the base: 0 at a difference of a fifteenth of its tempo. */
export function tempoScore(reference: SmartTrack, other: SmartTrack): number {
  return tempoCloseness(bpmOf(reference), bpmOf(other));
}

export function energyScore(a: SmartTrack, b: SmartTrack): number {
  return energyCloseness(energyOf(a), energyOf(b));
}

export interface TransitionOptions {
  /** 100 minus the recency penalty of the incoming track. */
  historyBoost?: number;
  contextScore?: number;
}

/** Score of playing `to` right after `from`, an integer 0 to 100 (halves round up). */
export function scoreTransition(
  from: SmartTrack | null | undefined,
  to: SmartTrack | null | undefined,
  { historyBoost = 100, contextScore = DEFAULT_CONTEXT_SCORE }: TransitionOptions = {},
): number {
  if (!from || !to) return 0;
  return transitionScore(
    isHarmonicMatch(from.camelot, to.camelot),
    bpmOf(from),
    bpmOf(to),
    energyOf(from),
    energyOf(to),
    historyBoost,
    contextScore,
  );
}

/**
 * `scoreTransition` from the numbers it reads (tempos and energies as `bpmOf` and `energyOf` give
 * them), for loops that have them at hand.
 */
export function transitionScore(
  harmonic: boolean,
  fromBpm: number,
  toBpm: number,
  fromEnergy: number,
  toEnergy: number,
  historyBoost: number = 100,
  contextScore: number = DEFAULT_CONTEXT_SCORE,
): number {
  const weighted =
    SCORE_WEIGHTS.harmony * (harmonic ? 100 : 30) +
    SCORE_WEIGHTS.tempo * tempoCloseness(fromBpm, toBpm) +
    SCORE_WEIGHTS.energy * energyCloseness(fromEnergy, toEnergy) +
    SCORE_WEIGHTS.history * historyBoost +
    SCORE_WEIGHTS.context * contextScore;
  // The weights are whole hundredths, so an exact half stays exact; the small epsilon absorbs the
  // binary error of fractional tempo scores.
  return Math.round(weighted / 100 + 1e-9);
}

/** Likeness of two tracks for diversity, 0 to 100: tempo, energy and sub-genre, averaged. */
export function trackSimilarity(a: SmartTrack, b: SmartTrack): number {
  const sameSubgenre = !!a.subgenre && !!b.subgenre && a.subgenre === b.subgenre ? 100 : 0;
  return (tempoScore(a, b) + energyScore(a, b) + sameSubgenre) / 3;
}

/**
 * Maximal marginal relevance over items sorted best first: keeps the best, then repeatedly the item
 * whose score, less its likeness to what is already kept, is highest.
 */
export function rerankMMR<T extends SmartTrack>(
  items: readonly ScoredItem<T>[],
  lambda: number = MMR_LAMBDA,
  k: number = MMR_SIZE,
): ScoredItem<T>[] {
  if (items.length <= 1) return [...items];
  const selected: ScoredItem<T>[] = [items[0]];
  const remaining = items.slice(1);
  while (selected.length < k && remaining.length > 0) {
    let bestIndex = 0;
    let bestValue = Number.NEGATIVE_INFINITY;
    remaining.forEach((item, index) => {
      let similarity = 0;
      for (const chosen of selected) similarity = Math.max(similarity, trackSimilarity(item.track, chosen.track));
      const value = lambda * item.score - (1 - lambda) * similarity;
      if (value > bestValue) {
        bestValue = value;
        bestIndex = index;
      }
    });
    selected.push(remaining.splice(bestIndex, 1)[0]);
  }
  return selected;
}
