// Local-storage access for the audio settings. Reads never fail (a missing or unreadable value gives
// the caller's default); a failed write is logged and the in-memory state keeps the change.

export const AUDIO_STORAGE_KEYS = {
  eqPreset: 'calmeria:eq-preset',
  eqBands: 'calmeria:eq-bands',
  audioSinkId: 'calmeria:audio-sink-id',
} as const;

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readText(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeText(key: string, value: string, tag = '[storage]'): boolean {
  try {
    storage()?.setItem(key, value);
    return true;
  } catch (error) {
    console.warn(tag, `could not write ${key}:`, error);
    return false;
  }
}

export function removeKey(key: string, tag = '[storage]'): void {
  try {
    storage()?.removeItem(key);
  } catch (error) {
    console.warn(tag, `could not remove ${key}:`, error);
  }
}
