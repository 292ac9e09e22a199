import { describe, expect, it } from 'vitest';
import { formatDistance, haversineMeters, pointOf, sortByDistance, sortByName } from './distance';

const PARIS = { latitude: 48.8566, longitude: 2.3522 };

describe('haversineMeters', () => {
  it.each([
    // One degree of latitude is 111.19 km on a sphere of radius 6 371 km.
    { from: { latitude: 0, longitude: 0 }, to: { latitude: 1, longitude: 0 }, meters: 111_195 },
    { from: PARIS, to: { latitude: 45.764, longitude: 4.8357 }, meters: 391_500 }, // Lyon
    // Across the antimeridian: 0.2° of longitude on the equator, not 359.8°.
    { from: { latitude: 0, longitude: 179.9 }, to: { latitude: 0, longitude: -179.9 }, meters: 22_239 },
    { from: { latitude: -16.5, longitude: 179.95 }, to: { latitude: -16.5, longitude: -179.95 }, meters: 10_661 },
    { from: PARIS, to: PARIS, meters: 0 },
  ])('$meters m', ({ from, to, meters }) => {
    expect(haversineMeters(from, to)).toBeCloseTo(meters, -3);
  });
});

describe('pointOf', () => {
  it.each([
    [
      { latitude: 0, longitude: 0 },
      { latitude: 0, longitude: 0 },
    ],
    [{ latitude: 48.1, longitude: null }, null],
    [{ latitude: undefined, longitude: 2 }, null],
    [{ latitude: '48.1', longitude: '2.3' }, null],
    [{ latitude: Number.NaN, longitude: 2 }, null],
    [{ latitude: 91, longitude: 2 }, null],
    [{ latitude: 45, longitude: -181 }, null],
  ])('%o → %o', (record, point) => {
    expect(pointOf(record)).toEqual(point);
  });
});

describe('formatDistance', () => {
  it.each([
    [0, '0m'],
    [849.6, '850m'],
    [999.4, '999m'],
    [1000, '1.0km'],
    [12_345, '12.3km'],
    [Infinity, null],
  ])('%d m → %s', (meters, text) => {
    expect(formatDistance(meters)).toBe(text);
  });
});

interface Item {
  id: string;
  latitude?: unknown;
  longitude?: unknown;
}

describe('sortByDistance', () => {
  // Points north of Paris at a known distance (1° of latitude = 111 195 m).
  const north = (id: string, meters: number): Item => ({ id, latitude: PARIS.latitude + meters / 111_195, longitude: PARIS.longitude });

  it.each<{ case: string; items: Item[]; order: string[] }>([
    {
      case: 'nearest first, shown as 850m and 12.3km',
      items: [north('far', 12_345), north('near', 850)],
      order: ['near', 'far'],
    },
    {
      case: 'records without coordinates last, in the service order',
      items: [{ id: 'none-1' }, north('b', 2_000), { id: 'half', latitude: 48.9, longitude: null }, north('a', 100), { id: 'none-2' }],
      order: ['a', 'b', 'none-1', 'half', 'none-2'],
    },
    {
      case: 'equal distances keep the service order',
      items: [north('first', 500), north('second', 500), north('third', 500)],
      order: ['first', 'second', 'third'],
    },
    {
      case: 'garbage coordinates count as missing',
      items: [{ id: 'text', latitude: '48.85', longitude: '2.35' }, north('real', 5_000), { id: 'nan', latitude: NaN, longitude: 2 }],
      order: ['real', 'text', 'nan'],
    },
  ])('$case', ({ items, order }) => {
    expect(sortByDistance(items, PARIS).map((placed) => placed.item.id)).toEqual(order);
  });

  it('gives the distances that the rows print', () => {
    const [near, far, none] = sortByDistance<Item>([north('far', 12_345), { id: 'none' }, north('near', 850)], PARIS);
    expect([near, far, none].map((placed) => formatDistance(placed.distance!))).toEqual(['850m', '12.3km', null]);
  });

  it('across the antimeridian, a prospect 0.1° east of the user is nearer than one 1° west', () => {
    const user = { latitude: -17.7, longitude: 179.95 };
    const items = [
      { id: 'west', latitude: -17.7, longitude: 178.95 },
      { id: 'east-over-the-line', latitude: -17.7, longitude: -179.95 },
    ];
    expect(sortByDistance(items, user).map((placed) => placed.item.id)).toEqual(['east-over-the-line', 'west']);
  });
});

describe('sortByName', () => {
  it('orders in French, accents and case aside, and keeps ties in place', () => {
    const items = [{ n: 'Zèbre' }, { n: 'école' }, { n: 'Été' }, { n: 'Abeille' }, { n: 'ete' }, { n: 'Salon 10' }, { n: 'Salon 9' }];
    expect(sortByName(items, (item) => item.n).map((placed) => placed.item.n)).toEqual([
      'Abeille',
      'école',
      'Été',
      'ete',
      'Salon 9',
      'Salon 10',
      'Zèbre',
    ]);
  });
});
