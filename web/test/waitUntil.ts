import { vi } from 'vitest';

/** How long a test waits on a condition, whichever helper it waits with (setup.ts gives it to Testing Library). */
export const CONDITION_WAIT_MS = 10_000;

/**
 * `vi.waitFor` with the same deadline as Testing Library's `waitFor` (see setup.ts): its own default of one
 * second is shorter than a worker can stand still on two loaded cores, and a check that gives up early fails a
 * test whose code was right.
 */
export function waitUntil<T>(check: () => T | Promise<T>): Promise<T> {
  return vi.waitFor(check, { timeout: CONDITION_WAIT_MS });
}
