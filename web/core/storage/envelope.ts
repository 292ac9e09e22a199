/**
 * The `{state, version}` envelope of the persisted stores (interface, player, business profile) and the
 * pieces that plug it into zustand's `persist`: a storage adapter that never throws and a one-level merge.
 */
import type { PersistOptions, PersistStorage, StorageValue } from 'zustand/middleware';
import { parseJson, readText, removeKey, writeText } from './storage';
import { isPlainObject, type PlainObject } from './values';

/** The version every persisted store is written with; no store defines a migration. */
export const STORE_VERSION = 0;

export interface Envelope {
  state: PlainObject;
  version?: number;
}

/**
 * Reads an envelope from its raw text. Gives `null` when the text is absent, not JSON, not an object, or
 * its `state` is not a record; and when its `version` is a number other than `expectedVersion`, in which
 * case an error is logged under `tag` (when given) and the stored value is left alone.
 */
export function decodeEnvelope(raw: string | null, expectedVersion = STORE_VERSION, tag?: string): Envelope | null {
  const value = parseJson(raw);
  if (!isPlainObject(value) || !isPlainObject(value.state)) return null;
  const { version } = value;
  if (typeof version === 'number' && version !== expectedVersion) {
    if (tag) console.error(`${tag} stored state has version ${version}, expected ${expectedVersion}: not loaded`);
    return null;
  }
  return typeof version === 'number' ? { state: value.state, version } : { state: value.state };
}

export function encodeEnvelope(state: unknown, version = STORE_VERSION): string {
  return JSON.stringify({ state, version });
}

/** Tells whether a stored field may stand in for a default field (same kind of value). */
function sameKind(defaultValue: unknown, storedValue: unknown): boolean {
  if (storedValue === undefined) return false;
  if (defaultValue === null || defaultValue === undefined) return storedValue === null || typeof storedValue === 'object';
  if (Array.isArray(defaultValue)) return Array.isArray(storedValue);
  if (isPlainObject(defaultValue)) return isPlainObject(storedValue);
  if (typeof defaultValue === 'number') return typeof storedValue === 'number' && Number.isFinite(storedValue);
  return typeof storedValue === typeof defaultValue;
}

/**
 * Merges stored fields over the defaults one level deep: each field of `defaults` is replaced whole by the
 * stored field of the same name when that is the same kind of value (a list for a list, a record for a record,
 * a number for a number…); fields not in `defaults`, and stored fields of the wrong kind, are ignored.
 * A field whose default is `null` takes any stored record, list or `null`.
 */
export function mergeOneLevel<T extends object>(defaults: T, stored: unknown): T {
  const result = { ...defaults } as Record<string, unknown>;
  if (!isPlainObject(stored)) return result as T;
  for (const [field, defaultValue] of Object.entries(defaults)) {
    if (!Object.prototype.hasOwnProperty.call(stored, field)) continue;
    const storedValue = stored[field];
    if (sameKind(defaultValue, storedValue)) result[field] = storedValue;
  }
  return result as T;
}

/** A zustand persist storage writing the envelope under the application's storage conventions. */
export function envelopeStorage<S>(tag: string, version = STORE_VERSION): PersistStorage<S> {
  return {
    getItem: (name) => decodeEnvelope(readText(name), version, tag) as StorageValue<S> | null,
    setItem: (name, value) => {
      let text: string;
      try {
        text = encodeEnvelope(value.state, value.version ?? version);
      } catch (error) {
        console.error(`${tag} persist failed:`, error);
        return;
      }
      writeText(name, text, tag);
    },
    removeItem: (name) => removeKey(name, tag),
  };
}

export interface EnvelopeStoreOptions<S, P> {
  /** Storage key, such as "calmeria:ui". */
  key: string;
  /** Log tag, such as "[uiStore]". */
  tag: string;
  /** The persisted fields at their defaults; only these are read back. */
  persistedDefaults: P;
  /** Picks the persisted fields from the whole state. */
  partialize: (state: S) => P;
  /** Extra checks after the one-level merge (for example the player's restoring rules). */
  restore?: (merged: S) => S;
}

/** `persist` options for a store kept in a version-0 envelope under `key`. */
export function envelopePersistOptions<S, P extends object>(options: EnvelopeStoreOptions<S, P>): PersistOptions<S, P> {
  const { key, tag, persistedDefaults, partialize, restore } = options;
  return {
    name: key,
    version: STORE_VERSION,
    storage: envelopeStorage<P>(tag),
    partialize,
    merge: (persisted, current) => {
      const fields = mergeOneLevel(persistedDefaults, persisted);
      const merged = { ...current, ...fields } as S;
      return restore ? restore(merged) : merged;
    },
  };
}
