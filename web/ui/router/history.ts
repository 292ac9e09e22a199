/**
 * Where the router's location comes from: the browser's session history, or a list in memory (tests, pages
 * mounted alone). Both keep one location object per entry, so that it can be compared by identity, and tell
 * their listeners after each change.
 */
import { createPath, parsePath, type Path } from './path';

export interface RouterLocation extends Path {
  /** Tells apart two visits of the same address; `'default'` for the entry the router started on. */
  key: string;
}

export interface RouterHistory {
  readonly location: RouterLocation;
  push(address: string): void;
  replace(address: string): void;
  /** Moves through the entries, `-1` for back; a move past either end stops there. */
  go(delta: number): void;
  /** Calls `listener` after every change of location; returns the unsubscription. */
  listen(listener: () => void): () => void;
}

function createKey(): string {
  return Math.random().toString(36).slice(2, 10);
}

function createListeners() {
  const listeners = new Set<() => void>();
  return {
    add(listener: () => void, onFirst?: () => void, onLast?: () => void) {
      if (listeners.size === 0) onFirst?.();
      listeners.add(listener);
      return () => {
        if (listeners.delete(listener) && listeners.size === 0) onLast?.();
      };
    },
    notify() {
      for (const listener of [...listeners]) listener();
    },
  };
}

/** The browser's history: its entries carry our key in their state; back and forward arrive as `popstate`. */
export function createBrowserHistory(win: Window = window): RouterHistory {
  const listeners = createListeners();
  let snapshot: RouterLocation | null = null;

  // Read from the window every time, so that a change made by other code (a `replaceState`) is seen; the object
  // stays the same while the address and the entry do.
  const current = (): RouterLocation => {
    const { pathname, search, hash } = win.location;
    const state: unknown = win.history.state;
    const stored = state && typeof state === 'object' && 'key' in state && typeof state.key === 'string' ? state.key : null;
    if (snapshot && createPath(snapshot) === pathname + search + hash && (stored === null || stored === snapshot.key)) return snapshot;
    // An entry another script pushed has no key: it gets a fresh one, as a new visit.
    snapshot = { pathname, search, hash, key: stored ?? (snapshot ? createKey() : 'default') };
    return snapshot;
  };

  const write = (address: string, replace: boolean) => {
    const state = { key: createKey() };
    try {
      if (replace) win.history.replaceState(state, '', address);
      else win.history.pushState(state, '', address);
    } catch {
      // WebKit refuses history calls past a rate limit: load the address instead of losing the navigation.
      win.location.assign(address);
      return;
    }
    listeners.notify();
  };
  const onPopState = () => listeners.notify();

  return {
    get location() {
      return current();
    },
    push: (address) => write(address, false),
    replace: (address) => write(address, true),
    go: (delta) => win.history.go(delta),
    listen: (listener) =>
      listeners.add(
        listener,
        () => win.addEventListener('popstate', onPopState),
        () => win.removeEventListener('popstate', onPopState),
      ),
  };
}

/** Entries in memory, the last one (or `initialIndex`) current; pushing drops the entries ahead, as a browser does. */
export function createMemoryHistory(initialEntries: readonly string[] = ['/'], initialIndex?: number): RouterHistory {
  const listeners = createListeners();
  const entry = (address: string, key: string): RouterLocation => ({ ...parsePath(address), key });
  const entries = (initialEntries.length > 0 ? initialEntries : ['/']).map((address, index) =>
    entry(address, index === 0 ? 'default' : createKey()),
  );
  const clamp = (index: number) => Math.min(Math.max(index, 0), entries.length - 1);
  let index = clamp(initialIndex ?? entries.length - 1);

  return {
    get location() {
      return entries[index];
    },
    push(address) {
      entries.splice(index + 1, entries.length, entry(address, createKey()));
      index = entries.length - 1;
      listeners.notify();
    },
    replace(address) {
      entries[index] = entry(address, createKey());
      listeners.notify();
    },
    go(delta) {
      const next = clamp(index + delta);
      if (next === index) return;
      index = next;
      listeners.notify();
    },
    listen: (listener) => listeners.add(listener),
  };
}
