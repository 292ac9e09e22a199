// Smart shuffle: a sequence whose energy follows the business's curve over the coming hours.

import { daypartOfHour } from './dayparts';
import { BUSINESS_ENERGY_CURVES, DEFAULT_CONTEXT_SCORE, ruleFor } from './rules';
import { scoreTransition } from './scoring';
import { energyOrNeutral, type SmartTrack } from './smartTrack';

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
  const placed = new Set<T>();
  const arc: T[] = [];

  for (let t = 0; t < steps; t++) {
    const hour = (startHour + Math.floor((t / steps) * hours)) % 24;
    const target = curve?.[daypartOfHour(hour)] ?? DEFAULT_CONTEXT_SCORE;
    const open = tracks.filter((track) => !placed.has(track));
    let candidates: T[] = [];
    for (const window of ENERGY_WINDOWS) {
      candidates = open.filter((track) => Math.abs(energyOrNeutral(track.energy) - target) <= window);
      if (candidates.length > 0) break;
    }
    if (candidates.length === 0) candidates = open;
    if (candidates.length === 0) break;

    // The first step takes the track closest to the target, later ones the best transition from the
    // previous pick; the earliest candidate wins a tie (a stable sort's first element).
    const previous = arc[arc.length - 1];
    const cost = previous
      ? (track: T) => -scoreTransition(previous, track)
      : (track: T) => Math.abs(energyOrNeutral(track.energy) - target);
    let chosen = candidates[0];
    let chosenCost = cost(chosen);
    for (let i = 1; i < candidates.length; i++) {
      const candidateCost = cost(candidates[i]);
      if (candidateCost < chosenCost) {
        chosen = candidates[i];
        chosenCost = candidateCost;
      }
    }
    arc.push(chosen);
    placed.add(chosen);
  }
  return arc;
}
