/**
 * The zone record shared by the local zone store, the zones provider and the zones view, and the checks
 * that turn whatever storage or the service hands back into well-formed records. Local storage may hold
 * anything, and the service's answers are hints: neither may break a list or a card.
 */
import { isCount, isFiniteNumber, isPlainObject } from '../storage/values';

export interface Zone {
  id: string;
  name: string;
  /** Lower-case letters, digits and hyphens only: it names the card's style classes. */
  deviceType: string;
  deviceId: string | null;
  /** 0 to 1. */
  volume: number;
  isPlaying: boolean;
  currentTrackId: number | null;
  /** True for zones that exist only on this computer; absent on the service's zones. */
  isLocal?: true;
  /** ISO 8601 date-time text. */
  createdAt: string;
}

export const DEFAULT_ZONE_VOLUME = 0.7;
export const DEFAULT_DEVICE_TYPE = 'web';

/** A volume within 0–1: out-of-range numbers are brought to the nearest bound, anything else is null. */
export function clampVolume(value: unknown): number | null {
  if (!isFiniteNumber(value)) return null;
  return Math.min(1, Math.max(0, value));
}

/** A device type safe to use in a class name, `web` when nothing usable is left. */
export function cleanDeviceType(value: unknown): string {
  if (typeof value !== 'string') return DEFAULT_DEVICE_TYPE;
  const cleaned = value
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 32);
  return cleaned || DEFAULT_DEVICE_TYPE;
}

/**
 * One record as read from storage (`local` true) or from the service's list, or null when it has no
 * usable id. Missing or malformed fields take the values a new zone would have.
 */
export function decodeZone(value: unknown, local: boolean): Zone | null {
  if (!isPlainObject(value)) return null;
  const id = typeof value.id === 'string' ? value.id.trim() : isCount(value.id) ? String(value.id) : '';
  if (id === '') return null;
  const zone: Zone = {
    id,
    name: typeof value.name === 'string' ? value.name : '',
    deviceType: cleanDeviceType(value.deviceType),
    deviceId: typeof value.deviceId === 'string' && value.deviceId !== '' ? value.deviceId : null,
    volume: clampVolume(value.volume) ?? DEFAULT_ZONE_VOLUME,
    isPlaying: value.isPlaying === true,
    currentTrackId: isCount(value.currentTrackId) ? value.currentTrackId : null,
    createdAt: typeof value.createdAt === 'string' ? value.createdAt : '',
  };
  if (local) zone.isLocal = true;
  return zone;
}

/** A list of zone records: wrong shapes are dropped, and of several records with one id the first is kept. */
export function decodeZoneList(value: unknown, local: boolean): Zone[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const zones: Zone[] = [];
  for (const item of value) {
    const zone = decodeZone(item, local);
    if (!zone || seen.has(zone.id)) continue;
    seen.add(zone.id);
    zones.push(zone);
  }
  return zones;
}

/** The service's zones first, then the local zones whose id the service does not list. */
export function mergeZones(remote: readonly Zone[], local: readonly Zone[]): Zone[] {
  const remoteIds = new Set(remote.map((zone) => zone.id));
  return [...remote, ...local.filter((zone) => !remoteIds.has(zone.id))];
}

const RANDOM_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** A random UUID, or `local-{ms}-{eight base-36 characters}` where UUIDs are unavailable. */
export function makeLocalZoneId(now: number = Date.now(), random: () => number = Math.random): string {
  const uuid = (globalThis.crypto as Crypto | undefined)?.randomUUID;
  if (typeof uuid === 'function') {
    try {
      return uuid.call(globalThis.crypto);
    } catch {
      // fall through to the time-based form
    }
  }
  let suffix = '';
  for (let i = 0; i < 8; i++) suffix += RANDOM_ALPHABET[Math.floor(random() * 36) % 36];
  return `local-${now}-${suffix}`;
}
