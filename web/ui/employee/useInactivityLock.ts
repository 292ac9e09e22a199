/**
 * Calls `onIdle` once 5 minutes pass without a mouse press, key press or touch in the window, while
 * `active`. The timer starts when `active` becomes true and restarts on every such input.
 */
import { useEffect, useRef } from 'react';

export const INACTIVITY_MS = 5 * 60_000;

/** The timer functions the lock runs on; tests pass a clock they move by hand. */
export interface LockTimers {
  setTimeout: (callback: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

export const browserTimers: LockTimers = {
  setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

const ACTIVITY_EVENTS = ['mousedown', 'keydown', 'touchstart'] as const;

export function useInactivityLock(active: boolean, onIdle: () => void, timers: LockTimers = browserTimers): void {
  const onIdleRef = useRef(onIdle);
  useEffect(() => {
    onIdleRef.current = onIdle;
  }, [onIdle]);

  useEffect(() => {
    if (!active) return;
    let handle: unknown = null;
    const restart = () => {
      if (handle !== null) timers.clearTimeout(handle);
      handle = timers.setTimeout(() => {
        handle = null;
        onIdleRef.current();
      }, INACTIVITY_MS);
    };
    restart();
    // Captured, so that a control that stops the event on its way still counts as activity.
    for (const type of ACTIVITY_EVENTS) window.addEventListener(type, restart, { capture: true, passive: true });
    return () => {
      for (const type of ACTIVITY_EVENTS) window.removeEventListener(type, restart, { capture: true });
      if (handle !== null) timers.clearTimeout(handle);
    };
  }, [active, timers]);
}
