import { formatTime } from './formatTime';

it.each([
  [0, '0:00'],
  [7.99, '0:07'],
  [187.9, '3:07'],
  [600, '10:00'],
  [3725, '62:05'],
  [-3, '0:00'],
  [Number.NaN, '0:00'],
  [Number.POSITIVE_INFINITY, '0:00'],
])('formats %s seconds as %s', (seconds, text) => {
  expect(formatTime(seconds)).toBe(text);
});
