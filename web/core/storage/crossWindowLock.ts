/**
 * Start-up work that only one of the application's open windows may do (they share local storage), through
 * the Web Locks API. The first window takes the lock, does the work and keeps the lock until it closes;
 * a window that finds the lock taken leaves the work to that window. Waiting for the lock instead would not
 * do: another window's storage writes may reach this one later than the lock does (measured in Chromium,
 * whose windows run in separate processes), so the second window could act on values from before the work.
 * Chromium and the system web views (WebKit since Safari 15.4, WebKitGTK) provide `navigator.locks` in secure
 * contexts, which both the host's scheme and a local preview are. Where it is missing, the work just runs.
 */

/** The part of `LockManager` used here. */
export interface LockRequester {
  request(name: string, options: { ifAvailable: true }, callback: (lock: unknown) => Promise<unknown>): Promise<unknown>;
}

function navigatorLocks(): LockRequester | null {
  try {
    const locks = (globalThis.navigator as { locks?: LockRequester } | undefined)?.locks;
    return locks && typeof locks.request === 'function' ? locks : null;
  } catch {
    return null;
  }
}

/** What became of the work: run here (with its result), or left to the window that holds the lock. */
export type LeaderOutcome<T> = { ran: true; result: T } | { ran: false };

/**
 * Runs `task` in this window unless another open window of this origin holds the lock `name`; this window
 * then keeps the lock for as long as it lives. When the lock manager refuses the request itself (an
 * opaque origin), the task runs without it.
 */
export function runInOneWindow<T>(
  name: string,
  task: () => T | Promise<T>,
  locks: LockRequester | null = navigatorLocks(),
): Promise<LeaderOutcome<T>> {
  const runHere = async (): Promise<LeaderOutcome<T>> => ({ ran: true, result: await task() });
  if (!locks) return runHere();
  return new Promise<LeaderOutcome<T>>((resolve, reject) => {
    let granted = false;
    locks
      .request(name, { ifAvailable: true }, async (lock) => {
        granted = true;
        if (!lock) {
          resolve({ ran: false });
          return;
        }
        try {
          resolve(await runHere());
        } catch (error) {
          reject(error);
          return;
        }
        // Held until the window goes away.
        await new Promise<never>(() => {});
      })
      .catch((error: unknown) => {
        if (granted) return;
        console.warn(`[crossWindowLock] ${name}: lock unavailable, running without it:`, error);
        runHere().then(resolve, reject);
      });
  });
}
