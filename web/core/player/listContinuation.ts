/**
 * How a list on repeat goes on once it has been heard to its end, when it holds compositions: with smart
 * play's pick among the compositions it does not hold yet, those of its own genres first, then any other.
 * The list then grows instead of starting over, so a shop that leaves a playlist on repeat all day does not
 * hear the same music again while new compositions are there. A list without compositions, or once every
 * composition is in it, starts over as before.
 */
import { isComposedTrack } from '../composed/composedTrack';
import type { Track } from '../tracks';
import { localSmartPick, type LocalPickInput } from './smartPick';

export type ContinuationInput = Omit<LocalPickInput, 'catalogue' | 'exploration'> & { catalogue: readonly Track[] };

/** The compositions a list may go on with; null when it holds none. */
function candidatesFor(playlist: readonly Track[], catalogue: readonly Track[]): readonly Track[] | null {
  if (!playlist.some(isComposedTrack)) return null;
  const held = new Set(playlist.map((track) => track.id));
  const fresh = catalogue.filter((track) => isComposedTrack(track) && !held.has(track.id));
  const genres = new Set(playlist.filter(isComposedTrack).map((track) => track.genre));
  const sameGenres = fresh.filter((track) => genres.has(track.genre));
  return sameGenres.length > 0 ? sameGenres : fresh;
}

// The crossfade asks for its next track several times a second: the same list keeps the same pool (smart
// play indexes a pool once per array).
let memo: { playlist: readonly Track[]; catalogue: readonly Track[]; pool: readonly Track[] | null } | null = null;

export function continueList(input: ContinuationInput): Track | null {
  const { playlist, catalogue } = input;
  if (memo?.playlist !== playlist || memo.catalogue !== catalogue) memo = { playlist, catalogue, pool: candidatesFor(playlist, catalogue) };
  const pool = memo.pool;
  if (!pool || pool.length === 0) return null;
  // Without exploration: the crossfade's preview and the advance after it must agree.
  return localSmartPick({ ...input, catalogue: pool, exploration: false });
}
