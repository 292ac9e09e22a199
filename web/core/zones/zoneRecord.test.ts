import { clampVolume, cleanDeviceType, decodeZoneList, makeLocalZoneId, mergeZones, type Zone } from './zoneRecord';

const zone = (id: string, extra: Partial<Zone> = {}): Zone => ({
  id,
  name: id,
  deviceType: 'web',
  deviceId: null,
  volume: 0.7,
  isPlaying: false,
  currentTrackId: null,
  createdAt: '',
  ...extra,
});

describe('decodeZoneList', () => {
  it.each([
    ['not a list', { 0: { id: 'a' } }, []],
    ['null', null, []],
    ['records without a usable id', [null, 'a', 3.5, [], {}, { id: '' }, { id: '   ' }, { id: -1 }, { name: 'Terrasse' }], []],
    ['a numeric id', [{ id: 12, name: 'Bar' }], [zone('12', { name: 'Bar', isLocal: true })]],
  ])('%s', (_label, stored, expected) => {
    expect(decodeZoneList(stored, true)).toEqual(expected);
  });

  it('keeps the first of several records with one id, in order', () => {
    const stored = [
      { id: 'a', name: 'Terrasse' },
      { id: 'b', name: 'Cuisine' },
      { id: 'a', name: 'Doublon' },
    ];
    expect(decodeZoneList(stored, true).map((z) => [z.id, z.name])).toEqual([
      ['a', 'Terrasse'],
      ['b', 'Cuisine'],
    ]);
  });

  it.each([
    ['volume above 1', { volume: 7 }, { volume: 1 }],
    ['volume below 0', { volume: -0.5 }, { volume: 0 }],
    ['volume not a number', { volume: '0.3' }, { volume: 0.7 }],
    ['volume NaN (stored as null)', { volume: null }, { volume: 0.7 }],
    ['name not a text', { name: 42 }, { name: '' }],
    ['isPlaying not a boolean', { isPlaying: 'true' }, { isPlaying: false }],
    ['current track a fraction', { currentTrackId: 2.5 }, { currentTrackId: null }],
    ['device type with spaces and capitals', { deviceType: ' Ecran TV ' }, { deviceType: 'ecran-tv' }],
    ['device type that would break a class name', { deviceType: '"><script>' }, { deviceType: 'script' }],
    ['device type not a text', { deviceType: {} }, { deviceType: 'web' }],
  ])('repairs %s', (_label, fields, expected) => {
    const [decoded] = decodeZoneList([{ id: 'z', ...fields }], true);
    expect(decoded).toMatchObject(expected);
  });

  it('marks local records and leaves the service records unmarked', () => {
    expect(decodeZoneList([{ id: 'a' }], true)[0].isLocal).toBe(true);
    expect(decodeZoneList([{ id: 'a', isLocal: true }], false)[0]).not.toHaveProperty('isLocal');
  });

  it('keeps a 10 000-character name as it is', () => {
    const name = 'T'.repeat(10_000);
    expect(decodeZoneList([{ id: 'a', name }], true)[0].name).toBe(name);
  });
});

describe('mergeZones', () => {
  it.each([
    ['no service zones', [], [zone('l1'), zone('l2')], ['l1', 'l2']],
    ['no local zones', [zone('r1')], [], ['r1']],
    ['service first, then local', [zone('r1'), zone('r2')], [zone('l1')], ['r1', 'r2', 'l1']],
    [
      'a local zone the service also lists',
      [zone('shared', { name: 'service' })],
      [zone('l1'), zone('shared', { name: 'local' })],
      ['shared', 'l1'],
    ],
  ])('%s', (_label, remote, local, ids) => {
    const merged = mergeZones(remote, local);
    expect(merged.map((z) => z.id)).toEqual(ids);
    const shared = merged.find((z) => z.id === 'shared');
    if (shared) expect(shared.name).toBe('service');
  });
});

describe('small helpers', () => {
  it.each([
    [0.42, 0.42],
    [1.2, 1],
    [-3, 0],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    ['0.5', null],
  ])('clampVolume(%s) = %s', (value, expected) => {
    expect(clampVolume(value)).toBe(expected);
  });

  it('cleans device types to a class-name-safe word', () => {
    expect(cleanDeviceType('WEB')).toBe('web');
    expect(cleanDeviceType('---')).toBe('web');
  });

  it('makes a UUID, or local-{ms}-{eight base-36 characters} without one', () => {
    expect(makeLocalZoneId()).toMatch(/^[0-9a-f-]{36}$/);
    const randomUUID = crypto.randomUUID;
    Object.defineProperty(crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      expect(makeLocalZoneId(1_700_000_000_000, () => 0.999)).toBe('local-1700000000000-zzzzzzzz');
      expect(makeLocalZoneId(5)).toMatch(/^local-5-[0-9a-z]{8}$/);
    } finally {
      Object.defineProperty(crypto, 'randomUUID', { value: randomUUID, configurable: true });
    }
  });
});
