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

    const previous = arc[arc.length - 1];
    const ranked = previous
      ? candidates
          .map((track, order) => ({ track, order, key: -scoreTransition(previous, track) }))
      : candidates.map((track, order) => ({ track, order, key: Math.abs(energyOrNeutral(track.energy) - target) }));
    ranked.sort((x, y) => x.key - y.key || x.order - y.order);
    arc.push(ranked[0].track);
    placed.add(ranked[0].track);
  }
  return arc;
}
