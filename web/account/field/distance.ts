// Distances between the user and the prospects, and the order of the prospect list.

export interface Position {
  latitude: number;
  longitude: number;
}

const EARTH_RADIUS_M = 6_371_000;

const radians = (degrees: number) => (degrees * Math.PI) / 180;

/** The point of a record, or null when a coordinate is missing, not a number or out of range. */
export function pointOf(record: { latitude?: unknown; longitude?: unknown }): Position | null {
  const { latitude, longitude } = record;
  if (typeof latitude !== 'number' || typeof longitude !== 'number') return null;
  if (!Number.isFinite(latitude) || !Number.isFinite(longitude)) return null;
  if (Math.abs(latitude) > 90 || Math.abs(longitude) > 180) return null;
  return { latitude, longitude };
}

/** Great-circle distance in metres (haversine); correct across the antimeridian and at the poles. */
export function haversineMeters(from: Position, to: Position): number {
  const dLat = radians(to.latitude - from.latitude);
  const dLon = radians(to.longitude - from.longitude);
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(radians(from.latitude)) * Math.cos(radians(to.latitude)) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_RADIUS_M * Math.asin(Math.min(1, Math.sqrt(a)));
}

/** Distance from the user, infinite for a record without usable coordinates. */
export function distanceTo(user: Position, record: { latitude?: unknown; longitude?: unknown }): number {
  const point = pointOf(record);
  return point ? haversineMeters(user, point) : Infinity;
}

/** "850m" below a kilometre, "12.3km" from there on; nothing for an infinite distance. */
export function formatDistance(meters: number): string | null {
  if (!Number.isFinite(meters)) return null;
  return meters < 1000 ? `${Math.round(meters)}m` : `${(meters / 1000).toFixed(1)}km`;
}

export interface Placed<T> {
  item: T;
  /** Metres from the user; null when the user's position is unknown. */
  distance: number | null;
}

/** Nearest first; records without coordinates last; ties keep the given order. */
export function sortByDistance<T extends { latitude?: unknown; longitude?: unknown }>(items: readonly T[], user: Position): Placed<T>[] {
  return items
    .map((item) => ({ item, distance: distanceTo(user, item) }))
    .sort((a, b) => (a.distance === b.distance ? 0 : a.distance < b.distance ? -1 : 1));
}

const collator = new Intl.Collator('fr', { sensitivity: 'base', numeric: true });

/** By name in French order (accents and case aside), for when the position is unknown; ties keep the given order. */
export function sortByName<T>(items: readonly T[], nameOf: (item: T) => string): Placed<T>[] {
  return items.map((item) => ({ item, distance: null })).sort((a, b) => collator.compare(nameOf(a.item), nameOf(b.item)));
}
