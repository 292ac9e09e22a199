// The next track of the player's smart mode.

import { HOUSE_ARTIST, EXPLORATION_RATE, MMR_LAMBDA, MMR_POOL, MMR_SIZE } from './rules';
import type { Daypart } from './rules';
import { catalogueIndex, type CatalogueIndex } from './catalogueIndex';
import { recencyPenalties, rerankMMR, scoreContext, scoreTransition, type ScoredItem } from './scoring';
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

/** Tracks of the current sub-genre, else genre, when at least five are open; else every open track. */
function narrow<T extends SmartTrack>(
  current: SmartTrack,
  candidates: readonly T[],
  index: CatalogueIndex<T>,
  excluded: ReadonlySet<number>,
): T[] {
  const open = (positions: readonly number[]) => {
    const tracks: T[] = [];
    for (const position of positions) {
      const track = candidates[position];
      if (!excluded.has(track.id)) tracks.push(track);
    }
    return tracks;
  };
  if (current.subgenre) {
    const same = open(index.subgenrePositions(current.subgenre));
    if (same.length >= NARROWING_MIN) return same;
  }
  if (current.genre) {
    const same = open(index.genrePositions(current.genre));
    if (same.length >= NARROWING_MIN) return same;
  }
  return candidates.filter((t) => !excluded.has(t.id));
}

/**
 * The `size` best-scored items, best first; equal scores keep the pool's order. The same as sorting
 * the whole pool and keeping its head, without sorting it.
 */
function bestScored<T extends SmartTrack>(pool: readonly T[], size: number, scoreOf: (track: T) => number): ScoredItem<T>[] {
  const best: ScoredItem<T>[] = [];
  for (const track of pool) {
    const score = scoreOf(track);
    if (best.length === size && score <= best[size - 1].score) continue;
    let at = best.length;
    while (at > 0 && best[at - 1].score < score) at--;
    best.splice(at, 0, { track, score });
    if (best.length > size) best.pop();
  }
  return best;
}

/** Drops tracks of artists heard twice among the ten newest plays (the house artist excepted). */
function varyArtists<T extends SmartTrack>(
  shortlist: ScoredItem<T>[],
  history: readonly PlayedEntry[],
  index: CatalogueIndex<T>,
): ScoredItem<T>[] {
  if (index.artistCount() <= 1) return shortlist;
  const plays = new Map<string, number>();
  for (const entry of history.slice(0, RECENT_ARTISTS)) {
    const artist = index.byId(entry.trackId)?.artist;
    if (artist) plays.set(artist, (plays.get(artist) ?? 0) + 1);
  }
  const varied = shortlist.filter(({ track }) => !track.artist || track.artist === HOUSE_ARTIST || (plays.get(track.artist) ?? 0) < 2);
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
  const index = catalogueIndex(candidates);
  const pool = narrow(current, candidates, index, excluded);
  if (pool.length === 0) return null;

  const withContext = !!businessType && !!timeOfDay;
  const penalties = recencyPenalties(history, undefined, now);
  const ranked = bestScored(pool, enableMMR ? MMR_POOL : SHORTLIST, (track) => {
    const penalty = penalties.get(track.id) ?? 0;
    const contextScore = withContext ? scoreContext(businessType, timeOfDay, track.energy) : 50;
    return scoreTransition(current, track, { historyBoost: 100 - penalty, contextScore });
  });

  const shortlist = enableMMR ? rerankMMR(ranked, MMR_LAMBDA, MMR_SIZE) : ranked;
  const finalists = varyArtists(shortlist, history, index);
  return enableExploration ? explore(finalists, random) : finalists[0].track;
}
