// The next track of the player's smart mode.

import { HOUSE_ARTIST, EXPLORATION_RATE, MMR_LAMBDA, MMR_POOL, MMR_SIZE } from './rules';
import type { Daypart } from './rules';
import { recencyPenalty, rerankMMR, scoreContext, scoreTransition, type ScoredItem } from './scoring';
import { drawIndex, type PlayedEntry, type RandomSource, type SmartTrack } from './smartTrack';

export interface PickOptions {
  excludeIds?: Iterable<number>;
  businessType?: string | null;
  timeOfDay?: Daypart | null;
  enableExploration?: boolean;
  enableMMR?: boolean;
  random?: RandomSource;
  /** Clock for the recency penalty, in milliseconds. */
  now?: number;
}

const RECENT_EXCLUDED = 5;
const RECENT_ARTISTS = 10;
const NARROWING_MIN = 5;
const SHORTLIST = 10;

/** With probability 0.1 (and more than one item) a uniformly drawn item, otherwise the first. */
export function explore<T extends SmartTrack>(items: readonly ScoredItem<T>[], random: RandomSource): T {
  if (items.length > 1 && random() < EXPLORATION_RATE) return items[drawIndex(items.length, random)].track;
  return items[0].track;
}

function narrow<T extends SmartTrack>(current: SmartTrack, pool: T[]): T[] {
  if (current.subgenre) {
    const same = pool.filter((t) => t.subgenre === current.subgenre);
    if (same.length >= NARROWING_MIN) return same;
  }
  if (current.genre) {
    const same = pool.filter((t) => t.genre === current.genre);
    if (same.length >= NARROWING_MIN) return same;
  }
  return pool;
}

/** Drops tracks of artists heard twice among the ten newest plays (the house artist excepted). */
function varyArtists<T extends SmartTrack>(
  shortlist: ScoredItem<T>[],
  history: readonly PlayedEntry[],
  candidates: readonly T[],
): ScoredItem<T>[] {
  const artists = new Set(candidates.map((t) => t.artist).filter((a): a is string => !!a));
  if (artists.size <= 1) return shortlist;
  const byId = new Map(candidates.map((t) => [t.id, t]));
  const plays = new Map<string, number>();
  for (const entry of history.slice(0, RECENT_ARTISTS)) {
    const artist = byId.get(entry.trackId)?.artist;
    if (artist) plays.set(artist, (plays.get(artist) ?? 0) + 1);
  }
  const varied = shortlist.filter(
    ({ track }) => !track.artist || track.artist === HOUSE_ARTIST || (plays.get(track.artist) ?? 0) < 2,
  );
  return varied.length > 0 ? varied : shortlist;
}

export function pickNextTrack<T extends SmartTrack>(
  current: SmartTrack | null | undefined,
  history: readonly PlayedEntry[],
  candidates: readonly T[],
  {
    excludeIds = [],
    businessType = null,
    timeOfDay = null,
    enableExploration = true,
    enableMMR = true,
    random = Math.random,
    now = Date.now(),
  }: PickOptions = {},
): T | null {
  if (candidates.length === 0) return null;
  const excluded = new Set(excludeIds);
  if (!current) {
    const open = candidates.filter((t) => !excluded.has(t.id));
    return open.length > 0 ? open[drawIndex(open.length, random)] : null;
  }

  excluded.add(current.id);
  for (const entry of history.slice(0, RECENT_EXCLUDED)) excluded.add(entry.trackId);
  const pool = narrow(
    current,
    candidates.filter((t) => !excluded.has(t.id)),
  );
  if (pool.length === 0) return null;

  const withContext = !!businessType && !!timeOfDay;
  const scored = pool.map((track, order) => {
    const penalty = recencyPenalty(track.id, history, undefined, now);
    const contextScore = withContext ? scoreContext(businessType, timeOfDay, track.energy) : 50;
    return { track, order, score: scoreTransition(current, track, { historyBoost: 100 - penalty, contextScore }) };
  });
  scored.sort((x, y) => y.score - x.score || x.order - y.order);
  const ranked: ScoredItem<T>[] = scored.map(({ track, score }) => ({ track, score }));

  const shortlist = enableMMR ? rerankMMR(ranked.slice(0, MMR_POOL), MMR_LAMBDA, MMR_SIZE) : ranked.slice(0, SHORTLIST);
  const finalists = varyArtists(shortlist, history, candidates);
  return enableExploration ? explore(finalists, random) : finalists[0].track;
}
