/**
 * The employee screen's PIN: its digest in local storage, the count of failed attempts in a row and the
 * 60-second block after five of them. The count and the block's end are stored, so that a reload or a
 * restart neither forgets the failures nor lifts the block.
 *
 * The digest keeps the PIN itself out of storage; four digits are quickly found from it by anyone who can
 * read the machine's files. The PIN keeps casual hands off the controls, nothing more.
 */
import { readKey, STORAGE_KEYS } from '../../core/storage/keys';
import { removeKey, writeText } from '../../core/storage/storage';

const TAG = '[employeeLock]';

export const PIN_LENGTH = 4;
export const MAX_ATTEMPTS = 5;
export const COOLDOWN_MS = 60_000;

export const LOCK_TEXTS = {
  notFourDigits: 'PIN doit être 4 chiffres',
  noPin: 'Aucun PIN configuré',
  tooManyAttempts: '5 tentatives échouées. Cooldown 60s.',
  blocked: (seconds: number) => `Bloqué pendant ${seconds}s`,
  wrongPin: (attempts: number) => `PIN incorrect (${attempts}/${MAX_ATTEMPTS})`,
} as const;

export type LockAnswer = { ok: true } | { ok: false; error: string };

export function isFourDigits(pin: string): boolean {
  return /^[0-9]{4}$/.test(pin);
}

/** SHA-256 of the text's UTF-8 bytes, as 64 lower-case hexadecimal digits. */
export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export function hasPin(): boolean {
  return readKey('employeePinHash') !== null;
}

/**
 * The end of the running block in milliseconds since the epoch; 0 when none was stored. Never more than
 * one block ahead of `now`: a clock set back after a block must not lock the staff out for days.
 */
export function storedCooldownEnd(now: number): number {
  const stored = readKey('employeeCooldownUntil') ?? 0;
  if (stored <= now + COOLDOWN_MS) return stored;
  const capped = now + COOLDOWN_MS;
  writeText(STORAGE_KEYS.employeeCooldownUntil, String(capped), TAG);
  return capped;
}

/** Whole seconds left until `end`, rounded up. */
export function secondsLeft(end: number, now: number): number {
  return Math.ceil((end - now) / 1000);
}

/** Stores the digest of a four-digit PIN and forgets past failures and any block. */
export async function setPin(pin: string): Promise<LockAnswer> {
  if (!isFourDigits(pin)) return { ok: false, error: LOCK_TEXTS.notFourDigits };
  writeText(STORAGE_KEYS.employeePinHash, await sha256Hex(pin), TAG);
  removeKey(STORAGE_KEYS.employeeAttempts, TAG);
  removeKey(STORAGE_KEYS.employeeCooldownUntil, TAG);
  return { ok: true };
}

export type VerifyAnswer = { ok: true } | { ok: false; error: string; cooldownUntil: number };

/** Checks `pin` at time `now` against the stored digest, counting failures and blocking after five. */
export async function verifyPin(pin: string, now: number): Promise<VerifyAnswer> {
  const cooldownUntil = storedCooldownEnd(now);
  if (now < cooldownUntil) return { ok: false, error: LOCK_TEXTS.blocked(secondsLeft(cooldownUntil, now)), cooldownUntil };
  const stored = readKey('employeePinHash');
  if (stored === null) return { ok: false, error: LOCK_TEXTS.noPin, cooldownUntil };
  if ((await sha256Hex(pin)) === stored) {
    removeKey(STORAGE_KEYS.employeeAttempts, TAG);
    return { ok: true };
  }
  const attempts = readKey('employeeAttempts') + 1;
  if (attempts >= MAX_ATTEMPTS) {
    const blockedUntil = now + COOLDOWN_MS;
    writeText(STORAGE_KEYS.employeeCooldownUntil, String(blockedUntil), TAG);
    removeKey(STORAGE_KEYS.employeeAttempts, TAG);
    return { ok: false, error: LOCK_TEXTS.tooManyAttempts, cooldownUntil: blockedUntil };
  }
  writeText(STORAGE_KEYS.employeeAttempts, String(attempts), TAG);
  return { ok: false, error: LOCK_TEXTS.wrongPin(attempts), cooldownUntil };
}
