import { describe, expect, it } from 'vitest';
import { isSkipPosition, skipTypeFor } from './usageEvents';

describe('skip classification', () => {
  it.each([
    [0, 's1'],
    [4, 's1'],
    [4.99, 's1'],
    [5, 's2'],
    [10, 's2'],
    [15, 's3'],
    [30, 's3'],
  ])('a skip at %s s is %s', (position, type) => {
    expect(skipTypeFor(position)).toBe(type);
  });

  it.each([
    [100, 200, true],
    [159, 200, true],
    [160, 200, false],
    [190, 200, false],
    [10, Number.NaN, true],
  ])('at %s s of %s s a manual next is a skip: %s', (position, duration, skip) => {
    expect(isSkipPosition(position, duration)).toBe(skip);
  });
});
