import type { DefaultPlaylist } from '../../account/rpc/rpcContract';
import { buildChips, catalogueCountLabel, filterByChip, sortCatalogue, usablePlaylists } from './catalogue';

const playlist = (id: string, axes: DefaultPlaylist['axes'] = {}, extra: Partial<DefaultPlaylist> = {}): DefaultPlaylist => ({
  id,
  name: id,
  trackCount: 1,
  axes,
  ...extra,
});

describe('catalogue chips', () => {
  it('orders each axis by count, ties in the order first met, and labels unknown values as they are', () => {
    const chips = buildChips([
      playlist('a', { businessType: 'spa', mood: 'zen-absolu', daypart: 'evening' }),
      playlist('b', { businessType: 'bar', mood: 'chill' }),
      playlist('c', { businessType: 'bar', mood: 'cosy' }),
      playlist('d', { businessType: 'hotel', daypart: 'evening' }),
    ]);
    expect(chips.map((chip) => [chip.id, chip.label, chip.count])).toEqual([
      ['all', 'Tout', 4],
      ['bt:bar', 'Bars', 2],
      ['bt:spa', 'Spas', 1],
      ['bt:hotel', 'Hôtels', 1],
      ['mood:zen-absolu', 'zen-absolu', 1],
      ['mood:chill', 'Chill', 1],
      ['mood:cosy', 'Cosy', 1],
      ['daypart:evening', 'Soir', 2],
    ]);
  });

  it('stops at twelve chips, "Tout" included', () => {
    const many = ['restaurant', 'bar', 'salon', 'boutique', 'spa', 'gym', 'hotel', 'office'].map((type, i) =>
      playlist(`p${i}`, { businessType: type, mood: ['chill', 'cosy', 'festif', 'trendy'][i % 4], daypart: 'lunch' }),
    );
    const chips = buildChips(many);
    expect(chips).toHaveLength(12);
    // 1 + 8 business types + 4 moods + 1 daypart: the fourth mood and the daypart do not fit.
    expect(chips.at(-1)?.id).toBe('mood:festif');
    expect(chips.some((chip) => chip.id.startsWith('daypart:'))).toBe(false);
  });

  it('a chip keeps the playlists whose axis equals its value; an unknown chip keeps none', () => {
    const list = [playlist('a', { mood: 'chill' }), playlist('b', { mood: 'cosy' }), playlist('c', { daypart: 'chill' })];
    expect(filterByChip(list, 'mood:chill').map((p) => p.id)).toEqual(['a']);
    expect(filterByChip(list, 'all')).toHaveLength(3);
    expect(filterByChip(list, 'genre:chill')).toEqual([]);
  });
});

describe('catalogue sorting', () => {
  const at = (day: number) => new Date(Date.UTC(2026, 0, day));
  it('default: two pinned at 1 first, then the three others, each group newest first', () => {
    const list = [
      playlist('old', {}, { generatedAt: at(1) }),
      playlist('pinned-old', {}, { generatedAt: at(2), pinnedPosition: 1 }),
      playlist('new', {}, { generatedAt: at(9) }),
      playlist('pinned-new', {}, { generatedAt: '2026-01-08T00:00:00Z', pinnedPosition: 1 }),
      playlist('undated', {}, { generatedAt: null }),
      playlist('second', {}, { generatedAt: at(3), pinnedPosition: 2 }),
    ];
    expect(sortCatalogue(list, 'default').map((p) => p.id)).toEqual(['pinned-new', 'pinned-old', 'second', 'new', 'old', 'undated']);
  });

  it('by name in French order (a missing name counts as empty), by track count with a missing count as 0', () => {
    const list = [
      playlist('x', {}, { name: 'Été' }),
      playlist('y', {}, { name: 'apéro', trackCount: 3 }),
      playlist('z', {}, { name: undefined as unknown as string, trackCount: undefined as unknown as number }),
      playlist('w', {}, { name: 'Zen', trackCount: 12 }),
    ];
    expect(sortCatalogue(list, 'name').map((p) => p.id)).toEqual(['z', 'y', 'x', 'w']);
    expect(sortCatalogue(list, 'trackCount').map((p) => p.id)).toEqual(['w', 'y', 'x', 'z']);
  });
});

describe('catalogue answers', () => {
  it.each([
    [null, []],
    [{ playlists: 'nope' }, []],
    [{ playlists: [null, 3, { name: 'sans id' }, { id: '' }, { id: 'ok', name: 'Ok' }] }, ['ok']],
  ])('keeps only playlists with an id from %j', (answer, ids) => {
    expect(usablePlaylists(answer).map((p) => p.id)).toEqual(ids);
  });

  it.each([
    [0, '0 playlists dans le catalogue'],
    [1, '1 playlist dans le catalogue'],
    [7, '7 playlists dans le catalogue'],
  ])('%i → "%s"', (count, label) => expect(catalogueCountLabel(count)).toBe(label));
});
