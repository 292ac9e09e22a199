/**
 * The one-time library migration to version 2. Shops that onboarded before the library was reorganised get
 * a starting set of liked playlists chosen by their business type, and are told once about the change.
 * Every outcome is returned as a small record; nothing here throws, whatever the old keys hold.
 */
import { getLikedPlaylistIds, replaceLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { runInOneWindow } from '../../core/storage/crossWindowLock';
import { STORAGE_KEYS, decodeTextList, readKey } from '../../core/storage/keys';
import { parseJson, readText, writeText } from '../../core/storage/storage';
import { isPlainObject } from '../../core/storage/values';
import { trackEvent } from '../usage/trackEvent';

export const LIBRARY_MIGRATION_VERSION = 2;

/** The liked playlists a shop of each business type starts with, in order. */
export const MIGRATION_SEEDS: Readonly<Record<string, readonly string[]>> = Object.freeze({
  cafe: ['morning-coffee', 'modern-days', 'zen-wellness'],
  restaurant: ['soir-elegance', 'morning-coffee', 'cocktail-time'],
  bar: ['cocktail-time', 'soir-elegance', 'movement'],
  salon: ['modern-days', 'morning-coffee', 'zen-wellness'],
  boutique: ['modern-days', 'morning-coffee', 'cocktail-time'],
  spa: ['zen-wellness', 'morning-coffee', 'soir-elegance'],
  gym: ['movement', 'cocktail-time', 'modern-days'],
  hotel: ['soir-elegance', 'morning-coffee', 'modern-days'],
  office: ['modern-days', 'morning-coffee', 'zen-wellness'],
});

export type MigrationSkipReason =
  | 'flag_disabled'
  | 'already_migrated'
  | 'new_user_no_onboarding'
  | 'corrupted_onboarded'
  | 'no_business_type'
  | 'already_has_likes'
  | 'storage_error';

export type LibraryMigrationOutcome =
  | { skipped: true; reason: MigrationSkipReason; requiresBanner?: true }
  | { applied: true; businessType: string; seededCount: number; requiresBanner: true };

export interface LibraryMigrationOptions {
  enabled?: boolean;
}

const TAG = '[libraryMigration]';

/** The seed list of `businessType`, or null for anything that is not a key of the table. */
function seedFor(businessType: unknown): readonly string[] | null {
  return typeof businessType === 'string' && Object.hasOwn(MIGRATION_SEEDS, businessType) ? MIGRATION_SEEDS[businessType] : null;
}

function writeVersion(): boolean {
  return writeText(STORAGE_KEYS.migrationVersion, String(LIBRARY_MIGRATION_VERSION), TAG);
}

/** Marks the library migrated and answers `reason` (a failed write only means it runs again next time). */
function finish(reason: MigrationSkipReason, requiresBanner = false): LibraryMigrationOutcome {
  writeVersion();
  return requiresBanner ? { skipped: true, reason, requiresBanner: true } : { skipped: true, reason };
}

/** Runs the migration in this window. Callers at start-up go through `startLibraryMigration`. */
export function runLibraryMigrationV2({ enabled = true }: LibraryMigrationOptions = {}): LibraryMigrationOutcome {
  if (!enabled) return { skipped: true, reason: 'flag_disabled' };
  if (readKey('migrationVersion') >= LIBRARY_MIGRATION_VERSION) return { skipped: true, reason: 'already_migrated' };

  const onboardedText = readText(STORAGE_KEYS.onboarded);
  if (onboardedText === null) return finish('new_user_no_onboarding');

  const onboarded = parseJson(onboardedText);
  if (onboarded === undefined) {
    trackEvent('migration_v2_skipped', { reason: 'corrupted_onboarded' });
    return finish('corrupted_onboarded');
  }

  const businessType = isPlainObject(onboarded) ? (onboarded.businessType ?? null) : null;
  const seed = seedFor(businessType);
  if (!seed) {
    trackEvent('migration_v2_skipped', { reason: 'no_business_type', businessType });
    return finish('no_business_type', true);
  }

  // Likes in memory count too: they may not have reached storage (a full storage keeps them in memory).
  const storedLikes = decodeTextList(readText(STORAGE_KEYS.likedPlaylists));
  if (storedLikes.length > 0 || getLikedPlaylistIds().size > 0) return finish('already_has_likes');

  // The version is written only once the seed is stored, so a failed seed is tried again next start.
  if (!replaceLikedPlaylists(seed) || !writeVersion()) {
    trackEvent('migration_v2_skipped', { reason: 'storage_error' });
    return { skipped: true, reason: 'storage_error' };
  }
  const type = businessType as string;
  trackEvent('migration_v2_applied', { businessType: type, seededCount: seed.length });
  return { applied: true, businessType: type, seededCount: seed.length, requiresBanner: true };
}

/** Name of the lock that keeps two windows starting together from migrating twice. */
export const LIBRARY_MIGRATION_LOCK = 'calmeria:library-migration';

let startedThisRun: Promise<LibraryMigrationOutcome> | null = null;

/**
 * The start-up migration: once per run of this page, and in one open window only. A window that starts
 * while another one holds the migration lock leaves the migration to it (which counts as migrated).
 */
export function startLibraryMigration(): Promise<LibraryMigrationOutcome> {
  startedThisRun ??= runInOneWindow(LIBRARY_MIGRATION_LOCK, () => runLibraryMigrationV2()).then(
    (run): LibraryMigrationOutcome => {
      const outcome: LibraryMigrationOutcome = run.ran ? run.result : { skipped: true, reason: 'already_migrated' };
      console.info(`${TAG} outcome:`, 'applied' in outcome ? 'applied' : outcome.reason);
      return outcome;
    },
    (error: unknown): LibraryMigrationOutcome => {
      console.error(`${TAG} failed:`, error);
      return { skipped: true, reason: 'storage_error' };
    },
  );
  return startedThisRun;
}

/** Test seam: the next start-up runs the migration again. */
export function resetLibraryMigrationForTests(): void {
  startedThisRun = null;
}
