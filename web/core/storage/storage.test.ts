import {
  MemoryStorage,
  getStorage,
  isStorageInMemory,
  onStorageKeyChange,
  onUnsavedChanges,
  readJson,
  readText,
  removeKey,
  resetStorageBackendForTests,
  resetUnsavedChangesForTests,
  writeJson,
  writeText,
} from './storage';

afterEach(() => {
  resetStorageBackendForTests();
  resetUnsavedChangesForTests();
});

describe('storage access', () => {
  it('reads what it wrote, and null for a missing key', () => {
    expect(writeText('calmeria:a', 'x')).toBe(true);
    expect(readText('calmeria:a')).toBe('x');
    expect(readText('calmeria:missing')).toBeNull();
    removeKey('calmeria:a');
    expect(readText('calmeria:a')).toBeNull();
  });

  it('reads JSON and gives undefined for text that is not JSON', () => {
    writeJson('calmeria:j', { a: [1] });
    expect(readJson('calmeria:j')).toEqual({ a: [1] });
    localStorage.setItem('calmeria:j', '{oops');
    expect(readJson('calmeria:j')).toBeUndefined();
  });

  it('logs a failed write under the caller tag and reports it', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(isStorageInMemory()).toBe(false); // local storage chosen before it fills up
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(writeText('calmeria:schedule-v1', '{}', '[useSchedule]')).toBe(false);
    expect(error).toHaveBeenCalledWith('[useSchedule] persist failed:', expect.any(DOMException));
  });

  it('logs a value that cannot be serialised instead of throwing', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(writeJson('calmeria:x', cyclic, '[test]')).toBe(false);
    expect(error).toHaveBeenCalledWith('[test] persist failed:', expect.any(TypeError));
  });

  it('a read never throws even when the storage does', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readText('calmeria:liked')).toBeNull();
  });
});

describe('in-memory operation', () => {
  it('falls back to memory with a warning when local storage cannot be reached, and warns on each write', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
    resetStorageBackendForTests();
    expect(getStorage()).toBeInstanceOf(MemoryStorage);
    expect(isStorageInMemory()).toBe(true);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(writeText('calmeria:liked', '[1]', '[liked]')).toBe(true);
    expect(writeText('calmeria:liked', '[1,2]', '[liked]')).toBe(true);
    expect(readText('calmeria:liked')).toBe('[1,2]');
    expect(warn).toHaveBeenCalledTimes(3);
    expect(warn).toHaveBeenLastCalledWith('[liked] storage unavailable: calmeria:liked kept in memory only');
  });

  it('falls back to memory when the probe write is refused', () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    resetStorageBackendForTests();
    expect(isStorageInMemory()).toBe(true);
  });
});

describe('changes that cannot be kept', () => {
  function fullStorage() {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
  }
  function unusableStorage() {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
  }

  it.each([
    ['a full local storage', fullStorage],
    ['an unusable local storage (in memory)', unusableStorage],
  ])('%s is told once, however many writes are lost', (_name, breakStorage) => {
    expect(isStorageInMemory()).toBe(false);
    breakStorage();
    resetStorageBackendForTests(undefined);
    const told = vi.fn();
    onUnsavedChanges(told);
    writeJson('calmeria:liked', [1], '[liked]');
    writeJson('calmeria:user-playlists', [], '[userPlaylists]');
    writeText('calmeria:hint-create', 'true');
    expect(told).toHaveBeenCalledTimes(1);
  });

  it('is told at once when the loss happened before anyone listened', () => {
    fullStorage();
    writeJson('calmeria:liked', [1], '[liked]');
    const told = vi.fn();
    const stop = onUnsavedChanges(told);
    expect(told).toHaveBeenCalledTimes(1);
    stop();
    // Another listener (a remounted notice area) is not told again.
    const again = vi.fn();
    onUnsavedChanges(again);
    writeJson('calmeria:liked', [1, 2], '[liked]');
    expect(again).not.toHaveBeenCalled();
  });

  it('says nothing for writes that were kept, nor for a value that cannot be serialised', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const told = vi.fn();
    onUnsavedChanges(told);
    writeJson('calmeria:liked', [1], '[liked]');
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    writeJson('calmeria:x', cyclic, '[test]');
    expect(told).not.toHaveBeenCalled();
  });
});

describe('onStorageKeyChange', () => {
  it('reports changes of its key from other windows only', () => {
    const seen: (string | null)[] = [];
    const stop = onStorageKeyChange('calmeria:liked', (value) => seen.push(value));
    const fire = (key: string | null, newValue: string | null) =>
      window.dispatchEvent(new StorageEvent('storage', { key, newValue, storageArea: localStorage }));
    fire('calmeria:liked', '[3]');
    fire('calmeria:banned', '[4]');
    fire(null, null); // storage cleared
    window.dispatchEvent(new StorageEvent('storage', { key: 'calmeria:liked', newValue: '[9]', storageArea: sessionStorage }));
    stop();
    fire('calmeria:liked', '[5]');
    expect(seen).toEqual(['[3]', null]);
  });
});
