import { KEY_CATALOGUE, STORAGE_KEYS, readKey, type StorageKeyName } from './keys';

const names = Object.keys(STORAGE_KEYS) as StorageKeyName[];

/** Keys whose value is free text: any non-empty text is a legitimate value. */
const FREE_TEXT = new Set<StorageKeyName>(['currentZoneId', 'audioSinkId', 'deviceFingerprint', 'savSessionId', 'jwt', 'eqPreset']);
const LIST_KEYS = new Set<StorageKeyName>([
  'history',
  'liked',
  'banned',
  'userPlaylists',
  'likedPlaylists',
  'generatedPins',
  'localZones',
  'recentSearches',
  'savConversations',
  'eqBands',
]);
const OBJECT_KEYS = new Set<StorageKeyName>(['settings', 'onboarded', 'schedule', 'identityPending', 'generatedCatalogue']);

/** Garbage for every key: none of these is a valid value of a structured key. */
const COMMON_GARBAGE: [string, string][] = [
  ['not JSON', '{"state": [1, 2'],
  ['null', 'null'],
  ['a JSON text', '"bonjour"'],
  ['a fraction', '3.5'],
  ['a negative number', '-4'],
  ['a huge number', '9'.repeat(400)],
  ['a huge text', JSON.stringify('x'.repeat(1_000_000))],
  ['a boolean', 'false'],
];

/** A value of the wrong JSON type for this key's form. */
function wrongType(name: StorageKeyName): string {
  if (LIST_KEYS.has(name)) return '{"0": 1, "length": 1}';
  if (OBJECT_KEYS.has(name)) return '[{"theme":"dark"}]';
  return '["1"]';
}

describe('key catalogue', () => {
  it('lists every key once, all under the product prefix', () => {
    const keys = Object.values(STORAGE_KEYS);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.every((k) => k.startsWith('calmeria:') || k.startsWith('calmeria_'))).toBe(true);
    expect(Object.keys(KEY_CATALOGUE).sort()).toEqual([...names].sort());
  });

  it('gives the documented defaults for absent keys', () => {
    expect(readKey('ui')).toBeNull();
    expect(readKey('player')).toBeNull();
    expect(readKey('history')).toEqual([]);
    expect(readKey('liked')).toEqual([]);
    expect(readKey('eqPreset')).toBe('flat');
    expect(readKey('eqBands')).toBeNull();
    expect(readKey('employeeAttempts')).toBe(0);
    expect(readKey('migrationVersion')).toBe(0);
    expect(readKey('aiDisclosureAcknowledged')).toBe(false);
    expect(readKey('playerTourCompleted')).toBeNull();
    expect(readKey('onboarded')).toBeNull();
  });

  describe.each(names)('%s holding garbage', (name) => {
    const fallback = KEY_CATALOGUE[name].decode(null);
    it.each([...COMMON_GARBAGE, ['the wrong type', wrongType(name)]])('%s: reads its default, throws nothing', (_label, raw) => {
      localStorage.setItem(STORAGE_KEYS[name], raw);
      let value: unknown;
      expect(() => (value = readKey(name))).not.toThrow();
      if (FREE_TEXT.has(name)) expect(value === fallback || value === raw).toBe(true);
      else expect(value).toEqual(fallback);
    });
  });
});

describe('decoders keep what is valid', () => {
  it.each<[StorageKeyName, string, unknown]>([
    ['liked', '[3, 3, "4", 5, -1, 2.5]', [3, 5]],
    ['likedPlaylists', '["zen-wellness", 4, "", "zen-wellness"]', ['zen-wellness']],
    ['history', '[{"trackId":2,"playedAt":10},{"trackId":2,"playedAt":5},{"trackId":"x","playedAt":1}]', [{ trackId: 2, playedAt: 10 }]],
    ['recentSearches', '["Jazz", "jazz", "lounge", 3]', ['Jazz', 'lounge']],
    ['eqBands', '[0,1,2,3,4,5,6,7,8]', null],
    ['eqBands', '[0,1,2,3,4,5,6,7,8,9]', [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]],
    ['playerTourCompleted', '1733000000000', 1733000000000],
    ['employeeAttempts', '3', 3],
    ['employeePinHash', 'A'.repeat(64), null],
    ['employeePinHash', 'a'.repeat(64), 'a'.repeat(64)],
    ['aiDisclosureAcknowledged', '1', false],
    ['aiDisclosureAcknowledged', 'true', true],
    ['hintHeart', 'true', true],
    ['iosInstallPromptDismissed', '1', true],
    ['schedule', '{"_v":2}', null],
    [
      'onboarded',
      '{"businessType":"bar","moods":["chill",4],"completedAt":12}',
      { businessType: 'bar', moods: ['chill'], completedAt: 12 },
    ],
    ['ui', '{"state":{"currentPlaylist":null},"version":0}', { currentPlaylist: null }],
    ['player', '{"state":{"volume":0.2},"version":1}', null],
  ])('%s = %s', (name, raw, expected) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(STORAGE_KEYS[name], raw);
    expect(readKey(name)).toEqual(expected);
  });

  it('cuts the history to 500 entries', () => {
    const long = Array.from({ length: 700 }, (_, i) => ({ trackId: i, playedAt: 1000 - i }));
    localStorage.setItem(STORAGE_KEYS.history, JSON.stringify(long));
    expect(readKey('history')).toHaveLength(500);
  });
});
