/**
 * The local time for display, refreshed at each full hour and when the page becomes visible again, so
 * that the grid's current-hour cell and today's row follow the clock without ticking every second.
 */
import { useEffect, useState } from 'react';
import { hourKeyOf, isSameLocalDay, msUntilNextHour } from '../../core/schedule/scheduleRecord';

function sameHour(a: Date, b: Date): boolean {
  return isSameLocalDay(a, b) && hourKeyOf(a) === hourKeyOf(b);
}

export function useWallClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const refresh = () => {
      if (timer !== null) clearTimeout(timer);
      const current = new Date();
      setNow((previous) => (sameHour(previous, current) ? previous : current));
      // A minute at most, so that a clock change or a wake from sleep is seen soon.
      timer = setTimeout(refresh, Math.min(msUntilNextHour(current) + 50, 60_000));
    };
    timer = setTimeout(refresh, Math.min(msUntilNextHour(new Date()) + 50, 60_000));
    const onVisible = () => {
      if (document.visibilityState === 'visible') refresh();
    };
    document.addEventListener('visibilitychange', onVisible);
    return () => {
      if (timer !== null) clearTimeout(timer);
      document.removeEventListener('visibilitychange', onVisible);
    };
  }, []);
  return now;
}
