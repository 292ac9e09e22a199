// The device fingerprint carried by listening records: computed once per run.

import { readKey, STORAGE_KEYS } from '../../core/storage/keys';
import { writeText } from '../../core/storage/storage';
import { nativeDeviceIdentifier } from '../auth/nativeShell';
import { uuidv7 } from './uuidv7';

let fingerprint: Promise<string> | null = null;

async function computeFingerprint(): Promise<string> {
  const native = await nativeDeviceIdentifier();
  if (native) return native;
  const stored = readKey('deviceFingerprint');
  if (stored) return stored;
  // Kept for later runs when storage takes it; otherwise it serves this run only.
  const created = uuidv7();
  writeText(STORAGE_KEYS.deviceFingerprint, created, '[usage]');
  return created;
}

export function getDeviceFingerprint(): Promise<string> {
  fingerprint ??= computeFingerprint();
  return fingerprint;
}

/** Forgets the in-memory value, as a new run would. */
export function forgetDeviceFingerprintForTests(): void {
  fingerprint = null;
}
