/**
 * The host's settings store (`settings.json`), the very store the host's start-at-login policy reads.
 * Values are JSON; a write lands in the host's memory at once and on disk with the store's automatic
 * save, or at once with `save`.
 */
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

export type JsonValue = string | number | boolean | null | JsonValue[] | { [key: string]: JsonValue };

export interface SettingsStoreHandle {
  set(key: string, value: JsonValue): Promise<void>;
  /** The value, or `undefined` when the key is absent. */
  get<T extends JsonValue = JsonValue>(key: string): Promise<T | undefined>;
  save(): Promise<void>;
}

interface StoreGetAnswer {
  found: boolean;
  value?: JsonValue;
}

/** Opens the host store kept at `path` (a file name in the application's data directory). */
export async function openSettingsStore(path: string): Promise<SettingsStoreHandle> {
  const rid = await hostInvoke<number>(HOST_SERVICES.storeLoad, { path });
  return {
    async set(key, value) {
      await hostInvoke(HOST_SERVICES.storeSet, { rid, key, value });
    },
    async get<T extends JsonValue = JsonValue>(key: string) {
      const answer = await hostInvoke<StoreGetAnswer>(HOST_SERVICES.storeGet, { rid, key });
      return answer.found ? (answer.value as T) : undefined;
    },
    async save() {
      await hostInvoke(HOST_SERVICES.storeSave, { rid });
    },
  };
}
