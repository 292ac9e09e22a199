/**
 * Work that must not run in two windows of the application at once (they share local storage), through the
 * Web Locks API: a second window asking for the same lock waits until the first has finished. Chromium and
 * the system web views (WebKit since Safari 15.4, WebKitGTK) provide it in secure contexts, which both the
 * host's scheme and a local preview are. Where it is missing (an old engine, tests), the work runs at once.
 */

/** The part of `LockManager` used here. */
export interface LockRequester {
  request<T>(name: string, callback: () => T | Promise<T>): Promise<T>;
}

function navigatorLocks(): LockRequester | null {
  try {
    const locks = (globalThis.navigator as { locks?: LockRequester } | undefined)?.locks;
    return locks && typeof locks.request === 'function' ? locks : null;
  } catch {
    return null;
  }
}

/**
 * Runs `task` while holding the lock `name`, shared by every window of this origin. When the lock manager
 * refuses the request itself (an opaque origin), the task runs without it, still only once.
 */
export async function runExclusiveAcrossWindows<T>(
  name: string,
  task: () => T | Promise<T>,
  locks: LockRequester | null = navigatorLocks(),
): Promise<T> {
  if (!locks) return task();
  let started = false;
  try {
    return await locks.request(name, () => {
      started = true;
      return task();
    });
  } catch (error) {
    if (started) throw error;
    console.warn(`[crossWindowLock] ${name}: lock unavailable, running without it:`, error);
    return task();
  }
}
