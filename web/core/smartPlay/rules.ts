// The tables smart play works from: dayparts, business rules, energy curves and weights.

export const DAYPARTS = ['morning', 'lunch', 'afternoon', 'evening', 'night'] as const;
export type Daypart = (typeof DAYPARTS)[number];

export interface TimeOfDayRule {
  readonly targetEnergy: number;
  readonly maxBpm: number;
  /** Descriptive only. */
  readonly mood: string;
}

export const TIME_OF_DAY_RULES: Readonly<Record<Daypart, TimeOfDayRule>> = Object.freeze({
  morning: { targetEnergy: 30, maxBpm: 100, mood: 'calm' },
  lunch: { targetEnergy: 50, maxBpm: 115, mood: 'upbeat' },
  afternoon: { targetEnergy: 45, maxBpm: 110, mood: 'moderate' },
  evening: { targetEnergy: 35, maxBpm: 100, mood: 'lounge' },
  night: { targetEnergy: 60, maxBpm: 130, mood: 'energetic' },
});

export interface BusinessRule {
  readonly maxEnergy: number;
  readonly maxBpm: number;
  /** Descriptive only. */
  readonly preferInstrumental: boolean;
  /** Compared with track genres by exact equality: only words that are genre ids can match. */
  readonly genres: readonly string[];
}

export const BUSINESS_RULES: Readonly<Record<string, BusinessRule>> = Object.freeze({
  restaurant: { maxEnergy: 50, maxBpm: 110, preferInstrumental: true, genres: ['jazz', 'lounge', 'bossa', 'chill'] },
  bar: { maxEnergy: 75, maxBpm: 128, preferInstrumental: false, genres: ['deep-house', 'urban', 'lounge', 'electro'] },
  salon: { maxEnergy: 40, maxBpm: 100, preferInstrumental: true, genres: ['chill', 'lounge', 'zen', 'jazz'] },
  boutique: { maxEnergy: 60, maxBpm: 120, preferInstrumental: false, genres: ['pop', 'chill', 'lounge', 'urban'] },
  spa: { maxEnergy: 25, maxBpm: 85, preferInstrumental: true, genres: ['zen', 'chill'] },
  gym: { maxEnergy: 90, maxBpm: 140, preferInstrumental: false, genres: ['electro', 'pop', 'urban', 'deep-house'] },
  hotel: { maxEnergy: 40, maxBpm: 105, preferInstrumental: true, genres: ['lounge', 'jazz-swing', 'chill', 'bossa-nova'] },
  office: { maxEnergy: 60, maxBpm: 110, preferInstrumental: true, genres: ['lounge', 'ambient', 'chill', 'jazz-swing'] },
});

/** Target energy (0–100) by business type and daypart; `cafe` has none. */
export const BUSINESS_ENERGY_CURVES: Readonly<Record<string, Readonly<Record<Daypart, number>>>> = Object.freeze({
  restaurant: { morning: 30, lunch: 50, afternoon: 40, evening: 45, night: 50 },
  bar: { morning: 40, lunch: 55, afternoon: 60, evening: 75, night: 80 },
  salon: { morning: 30, lunch: 35, afternoon: 35, evening: 30, night: 30 },
  boutique: { morning: 45, lunch: 60, afternoon: 55, evening: 50, night: 50 },
  spa: { morning: 20, lunch: 25, afternoon: 25, evening: 25, night: 25 },
  gym: { morning: 75, lunch: 80, afternoon: 75, evening: 85, night: 85 },
  hotel: { morning: 35, lunch: 45, afternoon: 40, evening: 40, night: 35 },
  office: { morning: 50, lunch: 55, afternoon: 50, evening: 45, night: 40 },
});

export const DEFAULT_CONTEXT_SCORE = 50;
export const HISTORY_HALF_LIFE_MS = 2 * 60 * 60 * 1000;
export const RECENCY_WEIGHT = 50;
export const MAX_RECENCY_PENALTY = 100;
export const EXPLORATION_RATE = 0.1;
export const MMR_LAMBDA = 0.7;
export const MMR_SIZE = 10;
export const MMR_POOL = 20;
/** Weights of the transition score, in hundredths (so that halves round exactly). */
export const SCORE_WEIGHTS = Object.freeze({ harmony: 35, tempo: 25, energy: 20, history: 15, context: 5 });
/** The catalogue's own artist, never dropped by the artist-variety rule. */
export const HOUSE_ARTIST = 'Calmeria AI';

export function ruleFor<T>(table: Readonly<Record<string, T>>, key: string | null | undefined): T | undefined {
  return typeof key === 'string' && Object.hasOwn(table, key) ? table[key] : undefined;
}
