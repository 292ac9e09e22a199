// Smart shuffle: a sequence whose energy follows the business's curve over the coming hours.

import { daypartOfHour } from './dayparts';
import { BUSINESS_ENERGY_CURVES, DEFAULT_CONTEXT_SCORE, ruleFor } from './rules';
import { catalogueIndex } from './catalogueIndex';
import { transitionScore } from './scoring';
import type { SmartTrack } from './smartTrack';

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
  const everyPosition = Array.from(tracks, (_, i) => i);
  const nearTarget = new Map<number, number[][]>();
  const arc: number[] = [];

  for (let t = 0; t < steps; t++) {
    const hour = (startHour + Math.floor((t / steps) * hours)) % 24;
    const target = curve?.[daypartOfHour(hour)] ?? DEFAULT_CONTEXT_SCORE;
    let windows = nearTarget.get(target);
    if (!windows) {
      windows = ENERGY_WINDOWS.map((window) =>
        everyPosition.filter((i) => Math.abs(index.targetEnergy[i] - target) <= window),
      );
      nearTarget.set(target, windows);
    }
    // The open tracks of the closest window that has any, else every open track.
    const candidates = windows.find((positions) => positions.some(isOpen)) ?? everyPosition;

    // The first step takes the track closest to the target, later ones the best transition from the
    // previous pick; the earliest candidate wins a tie.
    const previous = arc.length > 0 ? arc[arc.length - 1] : -1;
    const harmonic = previous >= 0 ? index.harmonicRow(index.keys[index.keyOf[previous]]) : null;
    const cost = (p: number) =>
      harmonic === null
        ? Math.abs(index.targetEnergy[p] - target)
        : -transitionScore(
            harmonic[index.keyOf[p]] === 1,
            index.bpm[previous],
            index.bpm[p],
            index.transitionEnergy[previous],
            index.transitionEnergy[p],
          );
    let chosen = -1;
    let chosenCost = Number.POSITIVE_INFINITY;
    for (const p of candidates) {
      if (!isOpen(p)) continue;
      const candidateCost = cost(p);
      if (chosen < 0 || candidateCost < chosenCost) {
        chosen = p;
        chosenCost = candidateCost;
      }
    }
    if (chosen < 0) break;
    arc.push(chosen);
    placed[index.firstOccurrence[chosen]] = 1;
  }
  return arc.map((position) => tracks[position]);
}
