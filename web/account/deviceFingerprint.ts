// The device fingerprint carried by listening records: computed once per run.

import { nativeDeviceIdentifier } from './nativeShell';
import { DEVICE_FINGERPRINT_KEY } from './serviceSettings';
import { uuidv7 } from './uuidv7';

let fingerprint: Promise<string> | null = null;

async function computeFingerprint(): Promise<string> {
  const native = await nativeDeviceIdentifier();
  if (native) return native;
  try {
    const stored = localStorage.getItem(DEVICE_FINGERPRINT_KEY);
    if (stored) return stored;
    const created = uuidv7();
    localStorage.setItem(DEVICE_FINGERPRINT_KEY, created);
    return created;
  } catch {
    // Storage unavailable: a fingerprint for this run only.
    return uuidv7();
  }
}

export function getDeviceFingerprint(): Promise<string> {
  fingerprint ??= computeFingerprint();
  return fingerprint;
}

/** Forgets the in-memory value, as a new run would. */
export function forgetDeviceFingerprintForTests(): void {
  fingerprint = null;
}
