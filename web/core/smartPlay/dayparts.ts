import type { Daypart } from './rules';

/** The daypart of the local clock, as the player and the home view see it. */
export function currentDaypart(now: Date = new Date()): Daypart {
  const h = now.getHours();
  if (h >= 6 && h < 11) return 'morning';
  if (h >= 11 && h < 14) return 'lunch';
  if (h >= 14 && h < 18) return 'afternoon';
  if (h >= 18 && h < 21) return 'evening';
  return 'night';
}

/** The mood arc's dayparts, whose edges differ from `currentDaypart`'s (5 h and 22 h). */
export function daypartOfHour(hour: number): Daypart {
  if (hour >= 5 && hour < 11) return 'morning';
  if (hour >= 11 && hour < 14) return 'lunch';
  if (hour >= 14 && hour < 18) return 'afternoon';
  if (hour >= 18 && hour < 22) return 'evening';
  return 'night';
}
