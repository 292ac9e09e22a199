/**
 * The local zone store (`calmeria:local-zones`): the zones kept on this computer when the service cannot
 * create one. A module-level list in creation order; every change is stored, then told to the subscribers.
 * Another window's write of the key replaces the list. Local zones are records only: nothing here opens a
 * connection or changes what this computer plays.
 */
import { useSyncExternalStore } from 'react';
import { STORAGE_KEYS } from '../storage/keys';
import { onStorageKeyChange, parseJson, readText, writeJson } from '../storage/storage';
import {
  DEFAULT_DEVICE_TYPE,
  DEFAULT_ZONE_VOLUME,
  clampVolume,
  cleanDeviceType,
  decodeZoneList,
  makeLocalZoneId,
  type Zone,
} from './zoneRecord';

const TAG = '[localZones]';

/** The fields a caller may change on a local zone. */
export type LocalZonePatch = Partial<Pick<Zone, 'name' | 'deviceType' | 'deviceId' | 'volume' | 'isPlaying' | 'currentTrackId'>>;

function readStored(): Zone[] {
  return decodeZoneList(parseJson(readText(STORAGE_KEYS.localZones)), true);
}

let zones: readonly Zone[] = readStored();
let clock: () => number = () => Date.now();
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function commit(next: readonly Zone[]): void {
  zones = next;
  // A failed write is logged as "[localZones] persist failed:"; the list in memory keeps the change.
  writeJson(STORAGE_KEYS.localZones, next, TAG);
  notify();
}

/** Test seam: the time used for `createdAt` and the fallback id. */
export function setLocalZonesClock(next: (() => number) | null): void {
  clock = next ?? (() => Date.now());
}

export function getLocalZones(): readonly Zone[] {
  return zones;
}

export function subscribeLocalZones(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Reads the list again from storage and tells the subscribers. */
export function reloadLocalZones(): void {
  zones = readStored();
  notify();
}

/** Appends a new local zone and returns it. */
export function createLocalZone(name: string, deviceType: string = DEFAULT_DEVICE_TYPE): Zone {
  const now = clock();
  const zone: Zone = {
    id: makeLocalZoneId(now),
    name,
    deviceType: cleanDeviceType(deviceType),
    deviceId: null,
    volume: DEFAULT_ZONE_VOLUME,
    isPlaying: false,
    currentTrackId: null,
    isLocal: true,
    createdAt: new Date(now).toISOString(),
  };
  commit([...zones, zone]);
  return zone;
}

/** The patch's well-formed fields, ready to merge into a record. */
function cleanPatch(patch: LocalZonePatch): Partial<Zone> {
  const clean: Partial<Zone> = {};
  if (typeof patch.name === 'string') clean.name = patch.name;
  if (patch.deviceType !== undefined) clean.deviceType = cleanDeviceType(patch.deviceType);
  if (patch.deviceId === null || typeof patch.deviceId === 'string') clean.deviceId = patch.deviceId || null;
  const volume = clampVolume(patch.volume);
  if (volume !== null) clean.volume = volume;
  if (typeof patch.isPlaying === 'boolean') clean.isPlaying = patch.isPlaying;
  if (
    patch.currentTrackId === null ||
    (typeof patch.currentTrackId === 'number' && Number.isSafeInteger(patch.currentTrackId) && patch.currentTrackId >= 0)
  ) {
    clean.currentTrackId = patch.currentTrackId;
  }
  return clean;
}

/** Merges the patch into the zone with that id; an unknown id changes nothing but the list is still stored. */
export function updateLocalZone(id: string, patch: LocalZonePatch): void {
  const clean = cleanPatch(patch);
  commit(zones.map((zone) => (zone.id === id ? { ...zone, ...clean } : zone)));
}

export function deleteLocalZone(id: string): void {
  commit(zones.filter((zone) => zone.id !== id));
}

export function isLocalZone(id: string): boolean {
  return zones.some((zone) => zone.id === id);
}

/** The live list of local zones. */
export function useLocalZones(): readonly Zone[] {
  return useSyncExternalStore(subscribeLocalZones, getLocalZones, getLocalZones);
}

onStorageKeyChange(STORAGE_KEYS.localZones, (raw) => {
  zones = decodeZoneList(parseJson(raw), true);
  notify();
});
