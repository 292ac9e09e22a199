import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import { decodeEnvelope, encodeEnvelope, envelopePersistOptions, mergeOneLevel } from './envelope';

describe('decodeEnvelope', () => {
  it('reads a version-0 envelope and one without a version', () => {
    expect(decodeEnvelope('{"state":{"a":1},"version":0}')).toEqual({ state: { a: 1 }, version: 0 });
    expect(decodeEnvelope('{"state":{"a":1}}')).toEqual({ state: { a: 1 } });
  });

  it('refuses another version and logs an error naming it', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(decodeEnvelope('{"state":{"a":1},"version":1}', 0, '[playerStore]')).toBeNull();
    expect(error).toHaveBeenCalledWith('[playerStore] stored state has version 1, expected 0: not loaded');
  });

  it.each(['', '{oops', 'null', '42', '"x"', '[]', '{"state":5,"version":0}', '{"state":[1],"version":0}'])('gives null for %j', (raw) =>
    expect(decodeEnvelope(raw)).toBeNull(),
  );

  it('writes {state, version} with version 0', () => {
    expect(JSON.parse(encodeEnvelope({ a: 1 }))).toEqual({ state: { a: 1 }, version: 0 });
  });
});

describe('mergeOneLevel', () => {
  const defaults = { name: 'x', volume: 0.7, list: [] as number[], nested: { a: 1, b: 2 }, pick: null as object | null };

  it('replaces top-level fields whole, nested records included', () => {
    expect(mergeOneLevel(defaults, { volume: 0.2, nested: { a: 5 } })).toEqual({ ...defaults, volume: 0.2, nested: { a: 5 } });
  });

  it('ignores unknown fields and fields of the wrong kind', () => {
    expect(mergeOneLevel(defaults, { name: 3, volume: 'loud', list: {}, nested: [1], pick: 4, extra: true })).toEqual(defaults);
    expect(mergeOneLevel(defaults, { volume: null })).toEqual(defaults);
  });

  it('lets a null default take a record, a list or null', () => {
    expect(mergeOneLevel(defaults, { pick: { id: 'p' } }).pick).toEqual({ id: 'p' });
    expect(mergeOneLevel(defaults, { pick: null }).pick).toBeNull();
  });

  it.each([undefined, null, 42, 'x', []])('gives the defaults for %j', (stored) => {
    expect(mergeOneLevel(defaults, stored)).toEqual(defaults);
  });
});

describe('envelopePersistOptions with zustand persist', () => {
  interface S {
    count: number;
    label: string;
    transient: boolean;
    bump: () => void;
  }
  const make = () =>
    create<S>()(
      persist(
        (set) => ({ count: 0, label: 'a', transient: false, bump: () => set((s) => ({ count: s.count + 1, transient: true })) }),
        envelopePersistOptions<S, { count: number; label: string }>({
          key: 'calmeria:test-store',
          tag: '[testStore]',
          persistedDefaults: { count: 0, label: 'a' },
          partialize: (s) => ({ count: s.count, label: s.label }),
        }),
      ),
    );

  it('writes the envelope with the persisted fields only, and reads it back synchronously', () => {
    const store = make();
    store.getState().bump();
    expect(JSON.parse(localStorage.getItem('calmeria:test-store')!)).toEqual({ state: { count: 1, label: 'a' }, version: 0 });
    const again = make();
    expect(again.getState()).toMatchObject({ count: 1, label: 'a', transient: false });
  });

  it('starts from the defaults when the stored envelope has another version, leaving it in place', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem('calmeria:test-store', '{"state":{"count":9},"version":1}');
    const store = make();
    expect(store.getState().count).toBe(0);
    expect(error).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('calmeria:test-store')).toBe('{"state":{"count":9},"version":1}');
  });

  it.each(['{oops', 'null', '[]', '{"state":{"count":"9","label":null},"version":0}'])('survives %j', (raw) => {
    localStorage.setItem('calmeria:test-store', raw);
    expect(make().getState()).toMatchObject({ count: 0, label: 'a' });
  });
});
