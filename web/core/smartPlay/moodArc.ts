// Smart shuffle: a sequence whose energy follows the business's curve over the coming hours.

import { daypartOfHour } from './dayparts';
import { BUSINESS_ENERGY_CURVES, DEFAULT_CONTEXT_SCORE, ruleFor } from './rules';
import { catalogueIndex, type CatalogueIndex } from './catalogueIndex';
import { transitionScore } from './scoring';
import type { SmartTrack } from './smartTrack';
import { TransitionPool } from './transitionPool';

/** Steps of the arc per hour. */
const STEPS_PER_HOUR = 17;
/** Energy windows tried around the target, closest first. */
const ENERGY_WINDOWS = [12, 25];

export function buildMoodArc<T extends SmartTrack>(
  tracks: readonly T[],
  businessType: string | null | undefined = 'cafe',
  hours = 4,
  now: Date = new Date(),
): T[] {
  if (tracks.length === 0) return [];
  const steps = STEPS_PER_HOUR * hours;
  const startHour = now.getHours();
  const curve = ruleFor(BUSINESS_ENERGY_CURVES, businessType ?? 'cafe');
  const index = catalogueIndex(tracks);
  // A track object listed twice is placed once: both positions count as placed.
  const placed = new Uint8Array(tracks.length);
  const isOpen = (position: number) => placed[index.firstOccurrence[position]] === 0;
  const everyTrack = new Candidates(
    index,
    Array.from(tracks, (_, i) => i),
  );
  const nearTarget = new Map<number, Candidates<T>[]>();
  const arc: number[] = [];

  for (let t = 0; t < steps; t++) {
    const hour = (startHour + Math.floor((t / steps) * hours)) % 24;
    const target = curve?.[daypartOfHour(hour)] ?? DEFAULT_CONTEXT_SCORE;
    let windows = nearTarget.get(target);
    if (!windows) {
      windows = ENERGY_WINDOWS.map(
        (window) =>
          new Candidates(
            index,
            everyTrack.positions.filter((i) => Math.abs(index.targetEnergy[i] - target) <= window),
          ),
      );
      nearTarget.set(target, windows);
    }
    // The open tracks of the closest window that has any, else every open track.
    const candidates = windows.find((window) => window.positions.some(isOpen)) ?? everyTrack;

    // The first step takes the track closest to the target, later ones the best transition from the
    // previous pick; the earliest candidate wins a tie.
    const chosen =
      arc.length === 0 ? closestTo(target, index, candidates.positions, isOpen) : candidates.bestTransition(arc[arc.length - 1], isOpen);
    if (chosen < 0) break;
    arc.push(chosen);
    placed[index.firstOccurrence[chosen]] = 1;
  }
  return arc.map((position) => tracks[position]);
}

/** Candidate positions in catalogue order, with their transition search built when first needed. */
class Candidates<T extends SmartTrack> {
  private search: TransitionPool<T> | null = null;

  constructor(
    private readonly index: CatalogueIndex<T>,
    readonly positions: readonly number[],
  ) {}

  /** The open candidate with the best transition from `from` (the earliest on a tie); -1 when none is open. */
  bestTransition(from: number, isOpen: (position: number) => boolean): number {
    const { index } = this;
    if (index.scoresAreBounded) {
      this.search ??= new TransitionPool(index, this.positions);
      return this.search.best(from, isOpen);
    }
    // Unbounded scores (a hand-edited catalogue): every candidate is scored, the first kept unless beaten.
    const harmonic = index.harmonicRow(index.keys[index.keyOf[from]]);
    let chosen = -1;
    let chosenCost = 0;
    for (const position of this.positions) {
      if (!isOpen(position)) continue;
      const cost = -transitionScore(
        harmonic[index.keyOf[position]] === 1,
        index.bpm[from],
        index.bpm[position],
        index.transitionEnergy[from],
        index.transitionEnergy[position],
      );
      if (chosen < 0 || cost < chosenCost) {
        chosen = position;
        chosenCost = cost;
      }
    }
    return chosen;
  }
}

function closestTo<T extends SmartTrack>(
  target: number,
  index: CatalogueIndex<T>,
  positions: readonly number[],
  isOpen: (position: number) => boolean,
): number {
  let chosen = -1;
  let chosenDistance = 0;
  for (const position of positions) {
    if (!isOpen(position)) continue;
    const distance = Math.abs(index.targetEnergy[position] - target);
    if (chosen < 0 || distance < chosenDistance) {
      chosen = position;
      chosenDistance = distance;
    }
  }
  return chosen;
}
