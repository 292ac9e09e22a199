import { act, renderHook } from '@testing-library/react';
import { STORAGE_KEYS } from '../../core/storage/keys';
import {
  addRecentSearch,
  getRecentSearches,
  reloadRecentSearches,
  removeRecentSearch,
  useRecentSearches,
  withRecentSearch,
  withoutRecentSearch,
} from './recentSearches';

beforeEach(() => reloadRecentSearches());

function stored(): unknown {
  return JSON.parse(localStorage.getItem(STORAGE_KEYS.recentSearches) ?? 'null');
}

describe('withRecentSearch', () => {
  it.each([
    { list: [], query: 'jazz', expected: ['jazz'] },
    { list: ['jazz'], query: 'Jazz', expected: ['Jazz'] },
    { list: ['lounge', 'JAZZ', 'spa'], query: 'jazz', expected: ['jazz', 'lounge', 'spa'] },
    { list: ['lounge'], query: '  zen  ', expected: ['zen', 'lounge'] },
    { list: ['lounge'], query: '   ', expected: ['lounge'] },
    { list: ['lounge'], query: '', expected: ['lounge'] },
    { list: ['café'], query: 'Café', expected: ['Café'] },
  ])('$query after $list gives $expected', ({ list, query, expected }) => {
    expect(withRecentSearch(list, query)).toEqual(expected);
  });

  it('keeps the ten newest: an eleventh distinct search drops the oldest', () => {
    let list: string[] = [];
    for (let i = 1; i <= 11; i += 1) list = withRecentSearch(list, `q${i}`);
    expect(list).toHaveLength(10);
    expect(list[0]).toBe('q11');
    expect(list).not.toContain('q1');
    expect(list.at(-1)).toBe('q2');
  });

  it('a search already in a full list moves to the front without dropping anything', () => {
    const full = Array.from({ length: 10 }, (_, i) => `q${i}`);
    expect(withRecentSearch(full, 'Q9')).toEqual(['Q9', ...full.slice(0, 9)]);
  });
});

describe('withoutRecentSearch', () => {
  it('removes only the entry equal to the text exactly', () => {
    expect(withoutRecentSearch(['Jazz', 'lounge'], 'jazz')).toEqual(['Jazz', 'lounge']);
    expect(withoutRecentSearch(['Jazz', 'lounge'], 'Jazz')).toEqual(['lounge']);
  });
});

describe('the stored list', () => {
  it('is written after every change and read back after a reload', () => {
    addRecentSearch('jazz');
    addRecentSearch('Jazz');
    addRecentSearch('lounge');
    expect(stored()).toEqual(['lounge', 'Jazz']);
    removeRecentSearch('lounge');
    expect(stored()).toEqual(['Jazz']);
    reloadRecentSearches();
    expect(getRecentSearches()).toEqual(['Jazz']);
  });

  it.each([
    ['not JSON', '{oops'],
    ['an object', '{"a":1}'],
    ['a number', '42'],
  ])('reads %s as an empty list', (_, raw) => {
    localStorage.setItem(STORAGE_KEYS.recentSearches, raw);
    reloadRecentSearches();
    expect(getRecentSearches()).toEqual([]);
  });

  it('keeps the usable entries of a damaged list: texts only, no blank, no case duplicate, ten at most', () => {
    const raw = JSON.stringify(['jazz', 3, null, ' ', 'JAZZ', { q: 'x' }, ...Array.from({ length: 12 }, (_, i) => `q${i}`)]);
    localStorage.setItem(STORAGE_KEYS.recentSearches, raw);
    reloadRecentSearches();
    expect(getRecentSearches()).toEqual(['jazz', 'q0', 'q1', 'q2', 'q3', 'q4', 'q5', 'q6', 'q7', 'q8']);
  });

  it('a failing storage keeps the change in memory', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    addRecentSearch('zen');
    expect(getRecentSearches()).toEqual(['zen']);
  });

  it('follows another window’s write', () => {
    const { result } = renderHook(() => useRecentSearches());
    act(() => {
      window.dispatchEvent(
        new StorageEvent('storage', { key: STORAGE_KEYS.recentSearches, newValue: '["spa","bar"]', storageArea: localStorage }),
      );
    });
    expect(result.current).toEqual(['spa', 'bar']);
  });
});
