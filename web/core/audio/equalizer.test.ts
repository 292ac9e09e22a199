import { EQ_PRESETS, readStoredBands, readStoredPreset } from './equalizer';
import { applyEqualizerPreset, getEqualizerState, resetEqualizerStateForTests, setEqualizerBand } from './useEqualizer';

const BANDS_KEY = 'calmeria:eq-bands';
const PRESET_KEY = 'calmeria:eq-preset';

function storedBands(): unknown {
  return JSON.parse(localStorage.getItem(BANDS_KEY) ?? 'null');
}

beforeEach(() => resetEqualizerStateForTests());

describe('stored equaliser', () => {
  it.each([
    ['absent', null, EQ_PRESETS.flat],
    ['nine values', '[1,2,3,4,5,6,7,8,9]', EQ_PRESETS.flat],
    ['eleven values', '[1,2,3,4,5,6,7,8,9,10,11]', EQ_PRESETS.flat],
    ['not JSON', '[1,2,', EQ_PRESETS.flat],
    ['a text inside', '[0,0,0,0,"3",0,0,0,0,0]', EQ_PRESETS.flat],
    ['ten values', '[1,2,3,4,5,6,7,8,9,10]', [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]],
    ['out of range', '[40,0,0,0,0,0,0,0,0,-40]', [12, 0, 0, 0, 0, 0, 0, 0, 0, -12]],
  ])('%s reads as %j', (_label, raw, expected) => {
    if (raw !== null) localStorage.setItem(BANDS_KEY, raw);
    expect(readStoredBands()).toEqual(expected);
  });

  it.each([
    [null, 'flat'],
    ['bar', 'bar'],
    ['custom', 'custom'],
    ['loud', 'flat'],
    ['toString', 'flat'],
  ])('preset %s reads as %s', (raw, expected) => {
    if (raw !== null) localStorage.setItem(PRESET_KEY, raw);
    expect(readStoredPreset()).toBe(expected);
  });
});

describe('equaliser changes', () => {
  it.each([
    [10, 3],
    [-1, 3],
    [2.5, 3],
    [Number.NaN, 3],
  ])('band index %s changes nothing', (index, gain) => {
    setEqualizerBand(index, gain);
    expect(getEqualizerState()).toEqual({ preset: 'flat', bands: EQ_PRESETS.flat });
    expect(localStorage.getItem(BANDS_KEY)).toBeNull();
  });

  it.each([
    [20, 12],
    [-20, -12],
    [4.5, 4.5],
  ])('a gain of %s dB is stored as %s and makes the preset custom', (gain, stored) => {
    setEqualizerBand(3, gain);
    expect(getEqualizerState().bands[3]).toBe(stored);
    expect((storedBands() as number[])[3]).toBe(stored);
    expect(localStorage.getItem(PRESET_KEY)).toBe('custom');
  });

  it('applies the value to the live filter of that band', () => {
    const filters = Array.from({ length: 10 }, () => ({ gain: { value: 0 } })) as unknown as BiquadFilterNode[];
    setEqualizerBand(9, 7, filters);
    expect(filters[9].gain.value).toBe(7);
    expect(filters[8].gain.value).toBe(0);
  });

  it('a preset replaces every gain and is stored with its name; an unknown one is ignored', () => {
    setEqualizerBand(0, -6);
    applyEqualizerPreset('restaurant');
    expect(getEqualizerState()).toEqual({ preset: 'restaurant', bands: EQ_PRESETS.restaurant });
    expect(storedBands()).toEqual(EQ_PRESETS.restaurant);
    expect(localStorage.getItem(PRESET_KEY)).toBe('restaurant');
    applyEqualizerPreset('disco');
    expect(getEqualizerState().preset).toBe('restaurant');
  });

  it('starts from what was stored', () => {
    localStorage.setItem(BANDS_KEY, JSON.stringify(EQ_PRESETS.bar));
    localStorage.setItem(PRESET_KEY, 'bar');
    expect(getEqualizerState()).toEqual({ preset: 'bar', bands: EQ_PRESETS.bar });
  });
});
