import { DEFAULT_PALETTE, extractCoverPalette, paletteCache, paletteFromSwatches } from './coverPalette';
import { PaletteCache } from './paletteCache';

describe('PaletteCache', () => {
  it('evicts the oldest address when the 51st arrives', () => {
    const cache = new PaletteCache<number>(50);
    for (let i = 1; i <= 51; i++) cache.set(`cover-${i}`, i);
    expect(cache.size).toBe(50);
    expect(cache.get('cover-1')).toBeUndefined();
    expect(cache.get('cover-2')).toBe(2);
    expect(cache.get('cover-51')).toBe(51);
  });

  it('storing a present address moves it to the newest place', () => {
    const cache = new PaletteCache<number>(3);
    cache.set('a', 1);
    cache.set('b', 2);
    cache.set('c', 3);
    cache.set('a', 10);
    cache.set('d', 4);
    expect(cache.get('a')).toBe(10);
    expect(cache.get('b')).toBeUndefined();
  });
});

describe('cover palette', () => {
  it('fills the seven fields from the swatches, keeping the default of a missing one', () => {
    const palette = paletteFromSwatches({ Vivid: { hex: '#ff0000' }, DarkVivid: { hex: '#110000' }, Muted: null });
    expect(palette).toEqual({ ...DEFAULT_PALETTE, vivid: '#ff0000', dark: '#110000', darkVivid: '#110000' });
  });

  it('extracts an address once, then answers from the cache', async () => {
    const extract = vi.fn(async () => ({ LightMuted: { hex: '#eeeeee' } }));
    const address = `/covers/test-${Math.random()}.jpg`;
    const first = await extractCoverPalette(address, extract);
    const second = await extractCoverPalette(address, extract);
    expect(first.lightMuted).toBe('#eeeeee');
    expect(second).toBe(first);
    expect(extract).toHaveBeenCalledTimes(1);
    expect(paletteCache.get(address)).toBe(first);
  });

  it('caches nothing when the extraction fails', async () => {
    const address = `/covers/broken-${Math.random()}.jpg`;
    await expect(extractCoverPalette(address, async () => Promise.reject(new Error('no image')))).rejects.toThrow();
    expect(paletteCache.get(address)).toBeUndefined();
  });
});
