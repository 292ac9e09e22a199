import { act, renderHook } from '@testing-library/react';
import { STORAGE_KEYS } from '../storage/keys';
import {
  createLocalZone,
  deleteLocalZone,
  getLocalZones,
  isLocalZone,
  reloadLocalZones,
  setLocalZonesClock,
  updateLocalZone,
  useLocalZones,
} from './localZones';

const stored = () => JSON.parse(localStorage.getItem(STORAGE_KEYS.localZones) ?? 'null') as unknown;

beforeEach(() => {
  setLocalZonesClock(() => Date.UTC(2026, 11, 15, 9, 30));
  reloadLocalZones();
});
afterEach(() => setLocalZonesClock(null));

describe('local zone store', () => {
  it('creates a zone with the documented values, appends it and stores the list', () => {
    const first = createLocalZone('Terrasse');
    const second = createLocalZone('Cuisine', 'Tablette');
    expect(first).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      name: 'Terrasse',
      deviceType: 'web',
      deviceId: null,
      volume: 0.7,
      isPlaying: false,
      currentTrackId: null,
      isLocal: true,
      createdAt: '2026-12-15T09:30:00.000Z',
    });
    expect(second.deviceType).toBe('tablette');
    expect(getLocalZones()).toEqual([first, second]);
    expect(stored()).toEqual([first, second]);
    expect(isLocalZone(first.id)).toBe(true);
    expect(isLocalZone('autre')).toBe(false);
  });

  it('merges a patch, keeping volumes within 0–1 and ignoring malformed fields', () => {
    const zone = createLocalZone('Bar');
    updateLocalZone(zone.id, { name: 'Bar VIP', isPlaying: true, volume: 1.5 });
    expect(getLocalZones()[0]).toMatchObject({ name: 'Bar VIP', isPlaying: true, volume: 1 });
    updateLocalZone(zone.id, { volume: Number.NaN, isPlaying: 'non' as unknown as boolean, currentTrackId: -4 });
    expect(getLocalZones()[0]).toMatchObject({ volume: 1, isPlaying: true, currentTrackId: null });
    expect(stored()).toEqual(getLocalZones());
  });

  it('stores the list even when the id to update does not exist, and changes nothing', () => {
    const zone = createLocalZone('Salle');
    localStorage.removeItem(STORAGE_KEYS.localZones);
    updateLocalZone('inconnue', { name: 'X' });
    expect(getLocalZones()).toEqual([zone]);
    expect(stored()).toEqual([zone]);
  });

  it('deletes a zone', () => {
    const a = createLocalZone('A');
    const b = createLocalZone('B');
    deleteLocalZone(a.id);
    expect(getLocalZones()).toEqual([b]);
    expect(stored()).toEqual([b]);
  });

  it.each([
    ['not JSON', '[{"id":'],
    ['an object', '{"id":"a"}'],
    ['a text', '"zones"'],
  ])('reads %s as an empty list', (_label, raw) => {
    localStorage.setItem(STORAGE_KEYS.localZones, raw);
    reloadLocalZones();
    expect(getLocalZones()).toEqual([]);
  });

  it('keeps a change in memory when storage refuses it, and logs it', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const zone = createLocalZone('Terrasse');
    expect(getLocalZones()).toEqual([zone]);
    expect(error).toHaveBeenCalledWith('[localZones] persist failed:', expect.any(DOMException));
  });

  it('follows another window’s change of the key, and tells the hook', () => {
    const { result } = renderHook(() => useLocalZones());
    expect(result.current).toEqual([]);
    const other = JSON.stringify([{ id: 'w2', name: 'Cave', volume: 3 }, 'garbage']);
    act(() => {
      localStorage.setItem(STORAGE_KEYS.localZones, other);
      window.dispatchEvent(new StorageEvent('storage', { key: STORAGE_KEYS.localZones, newValue: other, storageArea: localStorage }));
    });
    expect(result.current).toMatchObject([{ id: 'w2', name: 'Cave', volume: 1, isLocal: true }]);
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: null, newValue: null, storageArea: localStorage }));
    });
    expect(result.current).toEqual([]);
  });
});
