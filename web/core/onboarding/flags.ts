/**
 * Whether the onboarding and the two guided tours are still due, and the actions that mark the tours done.
 * Each question is true while its key is absent; a value that cannot be read counts as absent, so a damaged
 * record brings the guidance back instead of leaving the shop without it.
 */
import { STORAGE_KEYS, readKey, type OnboardedRecord } from '../storage/keys';
import { writeText } from '../storage/storage';

const TAG = '[onboarding]';

export function isOnboardingNeeded(): boolean {
  return readKey('onboarded') === null;
}

export function isPlayerTourNeeded(): boolean {
  return readKey('playerTourCompleted') === null;
}

export function isPlaylistTourNeeded(): boolean {
  return readKey('playlistTourCompleted') === null;
}

export function markPlayerTourCompleted(now: number = Date.now()): void {
  writeText(STORAGE_KEYS.playerTourCompleted, String(now), TAG);
}

export function markPlaylistTourCompleted(now: number = Date.now()): void {
  writeText(STORAGE_KEYS.playlistTourCompleted, String(now), TAG);
}

/** The answers recorded when the onboarding completed, or `null`. */
export function readOnboardingRecord(): OnboardedRecord | null {
  return readKey('onboarded');
}
