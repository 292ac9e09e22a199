import { progressOf, seekTarget } from './progress';

describe('progressOf', () => {
  it.each([
    ['a deck half-way through 90 s', [45, 90, 90], { elapsed: 45, duration: 90, percent: 50 }],
    [
      'a deck that has not reported its duration yet: the nominal length',
      [42, 0, 90],
      { elapsed: 42, duration: 90, percent: (42 / 90) * 100 },
    ],
    ['an unreadable position or duration', [Number.NaN, Number.POSITIVE_INFINITY, 0], { elapsed: 0, duration: 0, percent: 0 }],
    ['a position past the end', [95, 90, 90], { elapsed: 95, duration: 90, percent: 100 }],
  ] as const)('%s', (_label, [time, duration, nominal], expected) => {
    expect(progressOf(time, duration, nominal)).toEqual(expected);
  });
});

describe('seekTarget', () => {
  it.each([
    ['the middle of a 90 s track', [500, 300, 400, 90], 45],
    ['left of the bar', [250, 300, 400, 90], 0],
    ['right of the bar', [800, 300, 400, 90], 90],
    ['a bar not laid out', [500, 300, 0, 90], null],
    ['no duration yet', [500, 300, 400, 0], null],
  ] as const)('%s', (_label, [x, left, width, duration], expected) => {
    expect(seekTarget(x, left, width, duration)).toBe(expected);
  });
});
