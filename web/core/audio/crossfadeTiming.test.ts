import { clampCrossfadeDuration, crossfadeCompletionDelayMs, equalPowerCurves, isWithinCrossfadeWindow } from './crossfadeTiming';

describe('clampCrossfadeDuration', () => {
  it.each([
    [0, 0.5],
    [0.2, 0.5],
    [0.5, 0.5],
    [3, 3],
    [12, 12],
    [-4, 0.5],
    [Number.NaN, 3],
    [Number.POSITIVE_INFINITY, 3],
    ['5', 3],
    [undefined, 3],
    [null, 3],
  ])('%s seconds become %s', (given, expected) => {
    expect(clampCrossfadeDuration(given)).toBe(expected);
  });
});

describe('crossfade timing', () => {
  it('releases the former deck 15 ms after the curves end', () => {
    expect(crossfadeCompletionDelayMs(3)).toBe(3015);
    expect(crossfadeCompletionDelayMs(0.5)).toBe(515);
  });

  it.each([
    // position, duration, crossfade, starts?
    [96.9, 100, 3, true],
    [96.85, 100, 3, false],
    [99.99, 100, 3, true],
    [100, 100, 3, false], // ended: nothing left to fade
    [1, Number.NaN, 3, false],
    [1, Number.POSITIVE_INFINITY, 3, false],
    [0, 0, 3, false],
    [1.5, 2, 0.5, true],
  ])('at %s s of %s s with a %s s crossfade: %s', (position, duration, crossfade, expected) => {
    expect(isWithinCrossfadeWindow(position, duration, crossfade)).toBe(expected);
  });

  it('builds two 1024-sample equal-power curves from full to silent and back', () => {
    const { fadeOut, fadeIn } = equalPowerCurves();
    expect(fadeOut).toHaveLength(1024);
    expect(fadeIn).toHaveLength(1024);
    expect(fadeOut[0]).toBe(1);
    expect(fadeIn[0]).toBe(0);
    expect(fadeOut[1023]).toBeCloseTo(0, 6);
    expect(fadeIn[1023]).toBeCloseTo(1, 6);
    for (let n = 0; n < 1024; n += 31) {
      expect(fadeOut[n] ** 2 + fadeIn[n] ** 2).toBeCloseTo(1, 5);
    }
  });
});
