import { act, renderHook } from '@testing-library/react';
import { useAllPlaylists } from '../../core/playlists/allPlaylists';
import { getLikedPlaylistIds, reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { CURATED_PLAYLISTS } from '../../core/tracks';
import type { LockRequester } from '../../core/storage/crossWindowLock';
import {
  LIBRARY_MIGRATION_LOCK,
  MIGRATION_SEEDS,
  resetLibraryMigrationForTests,
  runLibraryMigrationV2,
  startLibraryMigration,
} from './libraryMigration';
import { takePendingAnalytics } from '../usage/trackEvent';

const K = STORAGE_KEYS;

// The rest of a shop's library, which the migration must never touch.
const USER_PLAYLISTS = JSON.stringify([{ id: 'pl-1', name: 'Ouverture', description: '', cover: null, trackIds: [3, 5], createdAt: 1 }]);
const LIKED_TRACKS = '[6,1,9]';

function start(stored: Record<string, string>): void {
  localStorage.setItem(K.userPlaylists, USER_PLAYLISTS);
  localStorage.setItem(K.liked, LIKED_TRACKS);
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  reloadLikedPlaylists();
  takePendingAnalytics();
}

function migrationEvents() {
  return takePendingAnalytics().filter(([name]) => name.startsWith('migration_v2'));
}

const onboarded = (value: unknown) => JSON.stringify(value);
const office = MIGRATION_SEEDS.office;

beforeEach(() => resetLibraryMigrationForTests());

describe('runLibraryMigrationV2', () => {
  // stored keys → outcome, version afterwards, liked playlists afterwards (raw), usage events
  const cases: {
    name: string;
    stored: Record<string, string>;
    outcome: object;
    version: string | null;
    likedPlaylists: string | null;
    events: unknown[];
  }[] = [
    {
      name: 'no onboarding record',
      stored: {},
      outcome: { skipped: true, reason: 'new_user_no_onboarding' },
      version: '2',
      likedPlaylists: null,
      events: [],
    },
    {
      name: 'an office that liked nothing',
      stored: { [K.onboarded]: onboarded({ businessType: 'office', moods: ['calme'] }) },
      outcome: { applied: true, businessType: 'office', seededCount: 3, requiresBanner: true },
      version: '2',
      likedPlaylists: JSON.stringify(['modern-days', 'morning-coffee', 'zen-wellness']),
      events: [['migration_v2_applied', { businessType: 'office', seededCount: 3 }]],
    },
    {
      name: 'an onboarding record that is not JSON',
      stored: { [K.onboarded]: '{"businessType": "caf' },
      outcome: { skipped: true, reason: 'corrupted_onboarded' },
      version: '2',
      likedPlaylists: null,
      events: [['migration_v2_skipped', { reason: 'corrupted_onboarded' }]],
    },
    {
      name: 'a business type outside the table',
      stored: { [K.onboarded]: onboarded({ businessType: 'boulangerie' }) },
      outcome: { skipped: true, reason: 'no_business_type', requiresBanner: true },
      version: '2',
      likedPlaylists: null,
      events: [['migration_v2_skipped', { reason: 'no_business_type', businessType: 'boulangerie' }]],
    },
    ...[
      ['JSON null', 'null', null],
      ['a list', '["cafe"]', null],
      ['a number', '42', null],
      ['a record without a type', '{}', null],
      ['a numeric type', onboarded({ businessType: 7 }), 7],
      ['a type named like an object member', onboarded({ businessType: '__proto__' }), '__proto__'],
      ['a type named like an inherited member', onboarded({ businessType: 'constructor' }), 'constructor'],
    ].map(([what, raw, found]) => ({
      name: `an onboarding record holding ${what}`,
      stored: { [K.onboarded]: raw as string },
      outcome: { skipped: true, reason: 'no_business_type', requiresBanner: true },
      version: '2',
      likedPlaylists: null,
      events: [['migration_v2_skipped', { reason: 'no_business_type', businessType: found }]],
    })),
    {
      name: 'a shop that already liked a playlist',
      stored: { [K.onboarded]: onboarded({ businessType: 'cafe' }), [K.likedPlaylists]: '["soir-elegance"]' },
      outcome: { skipped: true, reason: 'already_has_likes' },
      version: '2',
      likedPlaylists: '["soir-elegance"]',
      events: [],
    },
    ...[
      ['garbage liked playlists', 'pas du JSON'],
      ['liked playlists that are not a list', '{"0":"movement"}'],
      ['liked playlists without a single id', '[null, 3, ""]'],
    ].map(([what, raw]) => ({
      name: `a gym with ${what}`,
      stored: { [K.onboarded]: onboarded({ businessType: 'gym' }), [K.likedPlaylists]: raw },
      outcome: { applied: true, businessType: 'gym', seededCount: 3, requiresBanner: true },
      version: '2',
      likedPlaylists: JSON.stringify(MIGRATION_SEEDS.gym),
      events: [['migration_v2_applied', { businessType: 'gym', seededCount: 3 }]],
    })),
    ...['2', '7', ' 2 '].map((version) => ({
      name: `a library already at version "${version}"`,
      stored: { [K.migrationVersion]: version, [K.onboarded]: onboarded({ businessType: 'office' }) },
      outcome: { skipped: true, reason: 'already_migrated' },
      version,
      likedPlaylists: null,
      events: [],
    })),
    ...['1', 'abc', '', '-2', '1e3'].map((version) => ({
      name: `a version text "${version}" that is not 2 or more`,
      stored: { [K.migrationVersion]: version, [K.onboarded]: onboarded({ businessType: 'office' }) },
      outcome: { applied: true, businessType: 'office', seededCount: 3, requiresBanner: true },
      version: '2',
      likedPlaylists: JSON.stringify(office),
      events: [['migration_v2_applied', { businessType: 'office', seededCount: 3 }]],
    })),
  ];

  it.each(cases)('$name', ({ stored, outcome, version, likedPlaylists, events }) => {
    start(stored);
    expect(runLibraryMigrationV2()).toEqual(outcome);
    expect(localStorage.getItem(K.migrationVersion)).toBe(version);
    expect(localStorage.getItem(K.likedPlaylists)).toBe(likedPlaylists);
    expect(migrationEvents()).toEqual(events);
    // Nothing else of the library moves.
    expect(localStorage.getItem(K.userPlaylists)).toBe(USER_PLAYLISTS);
    expect(localStorage.getItem(K.liked)).toBe(LIKED_TRACKS);
    expect(localStorage.getItem(K.onboarded)).toBe(stored[K.onboarded] ?? null);
  });

  it('seeds only curated playlists of the catalogue, three per business type', () => {
    const curated = new Set(CURATED_PLAYLISTS.map((p) => p.id));
    for (const seed of Object.values(MIGRATION_SEEDS)) {
      expect(seed).toHaveLength(3);
      expect(seed.filter((id) => !curated.has(id))).toEqual([]);
    }
  });

  it('shows the seeded playlists in the library at once, and migrates only once', () => {
    start({ [K.onboarded]: onboarded({ businessType: 'office' }) });
    const { result } = renderHook(() => useAllPlaylists());
    expect(result.current.liked).toEqual([]);

    act(() => {
      expect(runLibraryMigrationV2()).toMatchObject({ applied: true });
    });
    expect(result.current.liked.map((p) => p.id).sort()).toEqual([...office].sort());
    migrationEvents();

    expect(runLibraryMigrationV2()).toEqual({ skipped: true, reason: 'already_migrated' });
    expect(migrationEvents()).toEqual([]);
  });

  it('does nothing at all when switched off', () => {
    start({ [K.onboarded]: onboarded({ businessType: 'office' }) });
    expect(runLibraryMigrationV2({ enabled: false })).toEqual({ skipped: true, reason: 'flag_disabled' });
    expect(localStorage.getItem(K.migrationVersion)).toBeNull();
    expect(localStorage.getItem(K.likedPlaylists)).toBeNull();
    expect(migrationEvents()).toEqual([]);
  });

  it('counts likes the store holds in memory, even when storage lost them', () => {
    start({ [K.onboarded]: onboarded({ businessType: 'bar' }), [K.likedPlaylists]: '["movement"]' });
    localStorage.removeItem(K.likedPlaylists);
    expect(runLibraryMigrationV2()).toEqual({ skipped: true, reason: 'already_has_likes' });
    expect([...getLikedPlaylistIds()]).toEqual(['movement']);
  });

  it.each([
    ['the seeded playlists', K.likedPlaylists, { applied: true, businessType: 'spa', seededCount: 3, requiresBanner: true }],
    ['the version', K.migrationVersion, { skipped: true, reason: 'already_has_likes' }],
  ])('reports a storage error when %s cannot be written; a later start ends with the seed', (_what, failingKey, nextOutcome) => {
    start({ [K.onboarded]: onboarded({ businessType: 'spa' }) });
    const setItem = Storage.prototype.setItem;
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === failingKey) throw new DOMException('quota', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});

    expect(runLibraryMigrationV2()).toEqual({ skipped: true, reason: 'storage_error' });
    expect(localStorage.getItem(K.migrationVersion)).toBeNull();
    expect(migrationEvents()).toEqual([['migration_v2_skipped', { reason: 'storage_error' }]]);

    // Next start, with a working storage: the shop ends up with its seed, whichever write had failed.
    spy.mockRestore();
    reloadLikedPlaylists();
    expect(runLibraryMigrationV2()).toEqual(nextOutcome);
    expect(localStorage.getItem(K.migrationVersion)).toBe('2');
    expect(JSON.parse(localStorage.getItem(K.likedPlaylists)!)).toEqual(MIGRATION_SEEDS.spa);
  });
});

/** The Web Locks semantics that matter here: `ifAvailable` hands `null` to the callback when the lock is held. */
function lockManager(): LockRequester & { requested: string[] } {
  const held = new Set<string>();
  const requested: string[] = [];
  return {
    requested,
    request(name, _options, callback) {
      requested.push(name);
      if (held.has(name)) return callback(null);
      held.add(name);
      return callback({ name }).finally(() => held.delete(name));
    },
  };
}

describe('startLibraryMigration', () => {
  let locks: ReturnType<typeof lockManager>;
  beforeEach(() => {
    locks = lockManager();
    Object.defineProperty(navigator, 'locks', { value: locks, configurable: true });
    vi.spyOn(console, 'info').mockImplementation(() => {});
  });
  afterEach(() => {
    Reflect.deleteProperty(navigator, 'locks');
  });

  it('runs once per page run, under the migration lock', async () => {
    start({ [K.onboarded]: onboarded({ businessType: 'hotel' }) });
    const [first, second] = await Promise.all([startLibraryMigration(), startLibraryMigration()]);
    expect(first).toBe(second);
    expect(first).toMatchObject({ applied: true, businessType: 'hotel', seededCount: 3 });
    expect(locks.requested).toEqual([LIBRARY_MIGRATION_LOCK]);
    expect(migrationEvents()).toHaveLength(1);
  });

  it('two windows starting together: the second leaves the migration to the first, whatever its storage shows', async () => {
    start({ [K.onboarded]: onboarded({ businessType: 'restaurant' }) });
    expect(await startLibraryMigration()).toMatchObject({ applied: true, requiresBanner: true });

    // The second window has its own run of the page, and its view of the storage may not have the first
    // window's writes yet.
    resetLibraryMigrationForTests();
    localStorage.removeItem(K.migrationVersion);
    localStorage.removeItem(K.likedPlaylists);
    reloadLikedPlaylists();
    expect(await startLibraryMigration()).toEqual({ skipped: true, reason: 'already_migrated' });
    expect(migrationEvents()).toEqual([['migration_v2_applied', { businessType: 'restaurant', seededCount: 3 }]]);
  });
});
