// The local time for views that follow the time of day: read at mount and again at every full hour,
// so a page left open all day changes its greeting and daypart on time.
import { useEffect, useState } from 'react';

/** Milliseconds from `now` to the next full hour of the local clock. */
export function msToNextHour(now: Date): number {
  const next = new Date(now.getTime());
  next.setMinutes(60, 0, 0);
  return Math.max(1, next.getTime() - now.getTime());
}

export function useHourlyClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setTimeout(() => setNow(new Date()), msToNextHour(now));
    return () => clearTimeout(timer);
  }, [now]);
  return now;
}
