/**
 * What the onboarding does with its answers and the establishment identity: keep them on this computer
 * first (onboarding record, business profile, pending identity), then tell the service. A service failure
 * never blocks the onboarding: it is recorded and announced, and the local state stands. A build without a
 * service skips the calls' failures silently (there is nothing to synchronise later).
 */
import { isServiceNotConfigured } from '../errors/serviceNotConfigured';
import { useBusinessProfile, writeOnboardedRecord } from '../business/businessProfile';
import { ONBOARDING_NOTICES } from './onboardingNotices';
import { STORAGE_KEYS } from '../storage/keys';
import { removeKey, writeJson } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';
import { buildPreferences, type EstablishmentIdentity, type OnboardingAnswers, type OnboardingPreferences } from './answers';
import type { GeneratedPlaylist } from './madeForYou';

const TAG = '[onboarding]';

/** The service calls the onboarding makes (`userPreferences.set`, `playlists.generateMadeForYou`…). */
export interface OnboardingService {
  setPreferences: (preferences: OnboardingPreferences) => Promise<unknown>;
  generateMadeForYou: () => Promise<{ playlists?: GeneratedPlaylist[] | null } | null | undefined>;
  setEstablishmentIdentity: (identity: EstablishmentIdentity) => Promise<unknown>;
}

/** How the generation went: its playlists (possibly none), or a failure. */
export type GenerationOutcome = { failed: false; playlists: GeneratedPlaylist[] } | { failed: true; playlists: [] };

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Keeps the answers locally, then sends the preferences and asks for the generated playlists. */
export async function saveAnswers(
  answers: OnboardingAnswers,
  service: OnboardingService,
  now: number = Date.now(),
): Promise<GenerationOutcome> {
  const preferences = buildPreferences(answers);
  const businessType = answers.businessType ?? 'restaurant';
  writeOnboardedRecord(businessType, answers.moods, now);

  const { markCompleted: _completed, ...profileData } = preferences;
  const profile = useBusinessProfile.getState();
  profile.setOnboardingData({
    businessType,
    ambiance: profileData.ambiance ?? undefined,
    moods: profileData.moods,
    energyLevel: profileData.energyLevel,
    lyricsPreference: profileData.lyricsPreference ?? undefined,
    daypartMode: profileData.daypartMode,
    negativeFilters: profileData.negativeFilters,
    sourceMetadata: profileData.sourceMetadata,
  });
  profile.setBusinessProfile({ type: businessType, moods: [...answers.moods] });

  try {
    await service.setPreferences(preferences);
  } catch (error) {
    if (!isServiceNotConfigured(error)) {
      recordUsageEvent('user_preferences_sync_failed', { error: errorText(error) });
      ONBOARDING_NOTICES.preferencesSyncPending();
    }
  }

  try {
    const result = await service.generateMadeForYou();
    return { failed: false, playlists: Array.isArray(result?.playlists) ? result.playlists : [] };
  } catch (error) {
    if (isServiceNotConfigured(error)) return { failed: false, playlists: [] };
    recordUsageEvent('made_for_you_generation_failed', { error: errorText(error) });
    return { failed: true, playlists: [] };
  }
}

/** A storage failure is only logged: the service call still carries the identity. */
function storePendingIdentity(identity: EstablishmentIdentity): void {
  writeJson(STORAGE_KEYS.identityPending, identity, TAG);
}

/** Stores the identity as pending (the very first thing step 6 does). */
export function keepIdentityPending(identity: EstablishmentIdentity): void {
  storePendingIdentity(identity);
}

/**
 * Sends the identity; the service's acceptance clears the pending copy. A failure keeps it pending for the
 * next synchronisation and says so.
 */
export async function sendIdentity(identity: EstablishmentIdentity, service: OnboardingService): Promise<void> {
  try {
    await service.setEstablishmentIdentity(identity);
    removeKey(STORAGE_KEYS.identityPending, TAG);
  } catch (error) {
    if (isServiceNotConfigured(error)) return;
    recordUsageEvent('establishment_identity_sync_failed', { error: errorText(error) });
    storePendingIdentity(identity);
    ONBOARDING_NOTICES.identitySyncPending();
  }
}
