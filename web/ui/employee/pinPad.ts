/**
 * The keypad's entry and its three modes: the owner chooses a PIN (`set`), types it again (`confirm`),
 * then anyone unlocks with it (`verify`). The fourth digit submits the entry at once.
 */
import { PIN_LENGTH } from './pinLock';

export type PadMode = 'set' | 'confirm' | 'verify';

export interface PadState {
  entry: string;
  mode: PadMode;
  /** The first entry, kept while it is being confirmed. */
  first: string;
}

/** What a completed entry asks of the lock. */
export type PadSubmit = { kind: 'set'; pin: string } | { kind: 'verify'; pin: string } | null;

export const PAD_TEXTS: Record<PadMode, { heading: string; hint: string }> = {
  set: { heading: 'Définissez votre PIN', hint: 'Choisissez un PIN à 4 chiffres pour le mode employé' },
  confirm: { heading: 'Confirmez le PIN', hint: 'Saisissez à nouveau le même PIN' },
  verify: { heading: 'Saisissez votre PIN', hint: 'Mode restreint pour vos collaborateurs' },
};

export function initialPad(pinStored: boolean): PadState {
  return { entry: '', mode: pinStored ? 'verify' : 'set', first: '' };
}

export function typeDigit(state: PadState, digit: string): { state: PadState; submit: PadSubmit } {
  if (!/^[0-9]$/.test(digit) || state.entry.length >= PIN_LENGTH) return { state, submit: null };
  const entry = state.entry + digit;
  if (entry.length < PIN_LENGTH) return { state: { ...state, entry }, submit: null };
  switch (state.mode) {
    case 'set':
      return { state: { entry: '', mode: 'confirm', first: entry }, submit: null };
    case 'confirm':
      // A different second entry starts over, without a message.
      return entry === state.first
        ? { state: { entry: '', mode: 'verify', first: '' }, submit: { kind: 'set', pin: entry } }
        : { state: { entry: '', mode: 'set', first: '' }, submit: null };
    case 'verify':
      return { state: { ...state, entry: '' }, submit: { kind: 'verify', pin: entry } };
  }
}

export function removeLastDigit(state: PadState): PadState {
  return { ...state, entry: state.entry.slice(0, -1) };
}

export function clearEntry(state: PadState): PadState {
  return { ...state, entry: '' };
}
