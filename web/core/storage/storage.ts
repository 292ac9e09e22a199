/**
 * Access to the web view's local storage under this application's conventions:
 * - a read never fails (a missing key or a storage that throws reads as `null`);
 * - a write that fails is logged and reported as `false`; callers keep their in-memory state;
 * - when local storage is unusable (blocked, absent, throwing on a probe write), the application runs
 *   on an in-memory stand-in and every write logs a warning, so nothing survives a reload but nothing breaks.
 */

const PROBE_KEY = 'calmeria:__probe__';

/** A `Storage`-shaped map used when the real local storage cannot be used. */
export class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();

  get length(): number {
    return this.items.size;
  }
  clear(): void {
    this.items.clear();
  }
  getItem(key: string): string | null {
    return this.items.has(key) ? (this.items.get(key) as string) : null;
  }
  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
  setItem(key: string, value: string): void {
    this.items.set(key, String(value));
  }
}

interface Backend {
  storage: Storage;
  inMemory: boolean;
}

let backend: Backend | null = null;

function probeLocalStorage(): Storage | null {
  try {
    const candidate = globalThis.localStorage;
    if (!candidate) return null;
    candidate.setItem(PROBE_KEY, '1');
    candidate.removeItem(PROBE_KEY);
    return candidate;
  } catch {
    return null;
  }
}

function getBackend(): Backend {
  if (!backend) {
    const real = probeLocalStorage();
    if (real) {
      backend = { storage: real, inMemory: false };
    } else {
      console.warn('[storage] local storage is unusable: state is kept in memory only for this session');
      backend = { storage: new MemoryStorage(), inMemory: true };
    }
  }
  return backend;
}

// ---- changes that cannot be kept -------------------------------------------------------------
// A full (or unusable) local storage keeps every change in memory only: the user must hear once that
// this computer will not keep them, whoever happens to write first.

let unsavedChangesNoticed = false;
let unsavedChangesPending = false;
let unsavedChangesListener: (() => void) | null = null;

function noteUnsavedChanges(): void {
  if (unsavedChangesNoticed) return;
  if (!unsavedChangesListener) {
    unsavedChangesPending = true;
    return;
  }
  unsavedChangesNoticed = true;
  unsavedChangesListener();
}

/**
 * Calls `listener` once, the first time a change cannot be written to storage (at once when that has
 * already happened and nobody was told yet). Returns the function that stops listening.
 */
export function onUnsavedChanges(listener: () => void): () => void {
  unsavedChangesListener = listener;
  if (unsavedChangesPending) {
    unsavedChangesPending = false;
    noteUnsavedChanges();
  }
  return () => {
    if (unsavedChangesListener === listener) unsavedChangesListener = null;
  };
}

/** Test seam: the next failed write is news again. */
export function resetUnsavedChangesForTests(): void {
  unsavedChangesNoticed = false;
  unsavedChangesPending = false;
  unsavedChangesListener = null;
}

/** The storage in use: local storage, or the in-memory stand-in when local storage is unusable. */
export function getStorage(): Storage {
  return getBackend().storage;
}

/** True when the application runs on the in-memory stand-in. */
export function isStorageInMemory(): boolean {
  return getBackend().inMemory;
}

/** Test seam: forget the chosen backend (or force one) so the next access probes again. */
export function resetStorageBackendForTests(forced?: Storage, inMemory = false): void {
  backend = forced ? { storage: forced, inMemory } : null;
}

/** The raw text under `key`, or `null` when absent or unreadable. Never throws. */
export function readText(key: string): string | null {
  try {
    const value = getStorage().getItem(key);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

/**
 * Stores `value` under `key`. Returns whether the storage took it. Failures (full storage, blocked
 * storage) are logged under `tag` with " persist failed:", the caller's in-memory state stays as it is.
 */
export function writeText(key: string, value: string, tag = '[storage]'): boolean {
  const { storage, inMemory } = getBackend();
  try {
    storage.setItem(key, value);
    if (inMemory) {
      console.warn(`${tag} storage unavailable: ${key} kept in memory only`);
      noteUnsavedChanges();
    }
    return true;
  } catch (error) {
    console.error(`${tag} persist failed:`, error);
    noteUnsavedChanges();
    return false;
  }
}

/** Removes `key`; failures are logged and ignored. */
export function removeKey(key: string, tag = '[storage]'): void {
  try {
    getStorage().removeItem(key);
  } catch (error) {
    console.error(`${tag} remove failed:`, error);
  }
}

/** Parses JSON text, giving `undefined` for `null` input or text that is not JSON. Never throws. */
export function parseJson(raw: string | null): unknown {
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw) as unknown;
  } catch {
    return undefined;
  }
}

/** The JSON value under `key`, or `undefined` when absent or not JSON. Never throws. */
export function readJson(key: string): unknown {
  return parseJson(readText(key));
}

/** Stores `value` as JSON under `key`; a value that cannot be serialised is logged like a failed write. */
export function writeJson(key: string, value: unknown, tag = '[storage]'): boolean {
  let text: string;
  try {
    text = JSON.stringify(value);
  } catch (error) {
    console.error(`${tag} persist failed:`, error);
    return false;
  }
  return writeText(key, text, tag);
}

/**
 * Calls `handler` with the new raw value whenever another window of the application changes `key`
 * (the `storage` event never fires in the window that wrote). A cleared storage reports `null`.
 * Returns the function that stops listening.
 */
export function onStorageKeyChange(key: string, handler: (newValue: string | null) => void): () => void {
  if (typeof window === 'undefined') return () => {};
  const listener = (event: StorageEvent) => {
    if (event.key !== null && event.key !== key) return;
    try {
      if (event.storageArea && event.storageArea !== globalThis.localStorage) return;
    } catch {
      return;
    }
    handler(event.key === null ? null : event.newValue);
  };
  window.addEventListener('storage', listener);
  return () => window.removeEventListener('storage', listener);
}
