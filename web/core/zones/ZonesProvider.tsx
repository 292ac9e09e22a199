/**
 * The zones of the shop for everything below it: the service's zones followed by the local ones it does
 * not list, and the current zone (`calmeria:current-zone-id`). The service's list is asked for only while
 * a user (the guest included) is present and the build has a service; otherwise the local list is the
 * whole answer at once, with no request and no error.
 */
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { STORAGE_KEYS, decodeText, readKey } from '../storage/keys';
import { onStorageKeyChange, removeKey, writeText } from '../storage/storage';
import { isPlainObject } from '../storage/values';
import { useLocalZones } from './localZones';
import { decodeZoneList, mergeZones, type Zone } from './zoneRecord';

const TAG = '[localZones]';

export interface ZonesContextValue {
  /** The service's zones, then the local zones whose id is not among them. */
  zones: readonly Zone[];
  currentZoneId: string | null;
  setCurrentZoneId: (id: string | null) => void;
  currentZone: Zone | null;
  /** The service's list is being fetched for the first time. */
  isLoading: boolean;
  refetch: () => Promise<void>;
  /** Whether the service's zones are asked for at all (a user is present and the build has a service). */
  serviceAvailable: boolean;
}

/** The service's side of the zone list, as the application shell obtains it. */
export interface ServiceZoneList {
  /** Whether the service's zones are asked for at all. */
  available: boolean;
  /** The service's answer as it came (decoded here), or undefined before it or without a service. */
  answer: unknown;
  /** The first answer is awaited. */
  isLoading: boolean;
  refetch: () => Promise<unknown>;
}

/** No service: the local zones are the whole answer at once. */
export const NO_SERVICE_ZONES: ServiceZoneList = Object.freeze({
  available: false,
  answer: undefined,
  isLoading: false,
  refetch: () => Promise.resolve(),
});

const ZonesContext = createContext<ZonesContextValue | null>(null);

function useCurrentZoneId(): [string | null, (id: string | null) => void] {
  const [currentZoneId, setState] = useState<string | null>(() => readKey('currentZoneId'));
  useEffect(() => onStorageKeyChange(STORAGE_KEYS.currentZoneId, (raw) => setState(decodeText(raw))), []);
  const setCurrentZoneId = useCallback((id: string | null) => {
    const next = id && id.trim() !== '' ? id : null;
    if (next === null) removeKey(STORAGE_KEYS.currentZoneId, TAG);
    else writeText(STORAGE_KEYS.currentZoneId, next, TAG);
    setState(next);
  }, []);
  return [currentZoneId, setCurrentZoneId];
}

export function ZonesProvider({ children, service = NO_SERVICE_ZONES }: { children: ReactNode; service?: ServiceZoneList }) {
  const serviceAvailable = service.available;
  const local = useLocalZones();
  const [currentZoneId, setCurrentZoneId] = useCurrentZoneId();

  const answer = serviceAvailable ? service.answer : undefined;
  const remoteZones = useMemo(() => decodeZoneList(isPlainObject(answer) ? answer.zones : undefined, false), [answer]);
  const zones = useMemo(() => mergeZones(remoteZones, local), [remoteZones, local]);
  const currentZone = useMemo(() => zones.find((zone) => zone.id === currentZoneId) ?? null, [zones, currentZoneId]);

  const { refetch: refetchRemote } = service;
  const refetch = useCallback(async () => {
    if (serviceAvailable) await refetchRemote();
  }, [serviceAvailable, refetchRemote]);

  const value = useMemo<ZonesContextValue>(
    () => ({
      zones,
      currentZoneId,
      setCurrentZoneId,
      currentZone,
      isLoading: serviceAvailable && service.isLoading,
      refetch,
      serviceAvailable,
    }),
    [zones, currentZoneId, setCurrentZoneId, currentZone, serviceAvailable, service.isLoading, refetch],
  );
  return <ZonesContext.Provider value={value}>{children}</ZonesContext.Provider>;
}

export function useZones(): ZonesContextValue {
  const value = useContext(ZonesContext);
  if (!value) throw new Error('useZones must be inside ZonesProvider');
  return value;
}
