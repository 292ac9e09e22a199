import { DEFAULT_SETTINGS, accentPalette, mergeSettings, readSettings, resolveTheme } from './settings';

describe('readSettings', () => {
  it('gives the defaults when nothing is stored', () => {
    expect(readSettings()).toEqual(DEFAULT_SETTINGS);
  });

  it('fills every other field from the defaults when only the theme is stored', () => {
    localStorage.setItem('calmeria:settings', '{"theme":"dark"}');
    expect(readSettings()).toEqual({ ...DEFAULT_SETTINGS, theme: 'dark' });
  });

  it('replaces the default business whole: {name: "X"} has no type', () => {
    localStorage.setItem('calmeria:settings', '{"business":{"name":"X"}}');
    const settings = readSettings();
    expect(settings.business).toEqual({ name: 'X' });
    expect(settings.business.type).toBeUndefined();
  });

  it.each([
    ['not JSON', '{"theme":'],
    ['a list', '["dark"]'],
    ['null', 'null'],
    ['fields of the wrong kind', '{"theme":42,"accentColor":null,"crossfadeDuration":"9","notifications":"yes","business":"Chez Paul"}'],
    ['an unknown theme', '{"theme":"sepia"}'],
  ])('gives the defaults for %s', (_label, raw) => {
    localStorage.setItem('calmeria:settings', raw);
    expect(readSettings()).toEqual(DEFAULT_SETTINGS);
  });

  it('brings numbers back into range and drops an unknown business type', () => {
    localStorage.setItem(
      'calmeria:settings',
      '{"crossfadeDuration":40,"defaultVolume":-2,"business":{"name":"Chez Paul","type":"casino","address":"1 rue"}}',
    );
    expect(readSettings()).toMatchObject({ crossfadeDuration: 12, defaultVolume: 0, business: { name: 'Chez Paul', address: '1 rue' } });
    expect(readSettings().business.type).toBeUndefined();
  });
});

describe('mergeSettings', () => {
  it('merges one level deep, a given business replacing the current one whole', () => {
    const current = { ...DEFAULT_SETTINGS, business: { name: 'A', type: 'bar' as const, address: 'x' } };
    expect(mergeSettings(current, { crossfadeDuration: 6 })).toEqual({ ...current, crossfadeDuration: 6 });
    expect(mergeSettings(current, { business: { type: 'spa' } }).business).toEqual({ type: 'spa' });
    expect(mergeSettings(current, { business: undefined }).business).toEqual(current.business);
  });
});

describe('accentPalette', () => {
  it.each([
    ['#ffffff', { accent: '#ffffff', hover: '#e1e1e1', light: '#ffffff' }],
    ['#000000', { accent: '#000000', hover: '#000000', light: '#1e1e1e' }],
    ['#e8a87c', { accent: '#e8a87c', hover: '#ca8a5e', light: '#ffc69a' }],
    ['#7C3AED', { accent: '#7c3aed', hover: '#5e1ccf', light: '#9a58ff' }],
    ['', { accent: '#e8a87c', hover: '#ca8a5e', light: '#ffc69a' }],
    ['rouge', { accent: '#e8a87c', hover: '#ca8a5e', light: '#ffc69a' }],
  ])('%j', (input, expected) => {
    expect(accentPalette(input)).toEqual(expected);
  });

  it('lowers each component of white by 30 for hover (225, 225, 225)', () => {
    const hover = accentPalette('#ffffff').hover;
    expect([1, 3, 5].map((i) => parseInt(hover.slice(i, i + 2), 16))).toEqual([225, 225, 225]);
  });
});

describe('resolveTheme', () => {
  it.each([
    ['auto', true, 'light'],
    ['auto', false, 'dark'],
    ['light', false, 'light'],
    ['dark', true, 'dark'],
  ] as const)('%s with a system preferring light = %s gives %s', (theme, prefersLight, expected) => {
    expect(resolveTheme(theme, prefersLight)).toBe(expected);
  });
});
