/**
 * The zones of the shop for everything below it: the service's zones followed by the local ones it does
 * not list, and the current zone (`calmeria:current-zone-id`). The service's list is asked for only while
 * a user (the guest included) is present and the build has a service; otherwise the local list is the
 * whole answer at once, with no request and no error.
 */
import { useQuery } from '@tanstack/react-query';
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useAuth } from '../../account/auth/AuthProvider';
import { useRpcClient } from '../../account/RpcProvider';
import { rpcQueryOptions } from '../../account/rpcQueries';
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

export function ZonesProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const client = useRpcClient();
  const serviceAvailable = user !== null && client.configured !== false;
  const remote = useQuery({ ...rpcQueryOptions(client, 'zones.list'), enabled: serviceAvailable });
  const local = useLocalZones();
  const [currentZoneId, setCurrentZoneId] = useCurrentZoneId();

  const answer = serviceAvailable ? remote.data : undefined;
  const remoteZones = useMemo(() => decodeZoneList(isPlainObject(answer) ? answer.zones : undefined, false), [answer]);
  const zones = useMemo(() => mergeZones(remoteZones, local), [remoteZones, local]);
  const currentZone = useMemo(() => zones.find((zone) => zone.id === currentZoneId) ?? null, [zones, currentZoneId]);

  const { refetch: refetchRemote } = remote;
  const refetch = useCallback(async () => {
    if (serviceAvailable) await refetchRemote();
  }, [serviceAvailable, refetchRemote]);

  const value = useMemo<ZonesContextValue>(
    () => ({
      zones,
      currentZoneId,
      setCurrentZoneId,
      currentZone,
      isLoading: serviceAvailable && remote.isLoading,
      refetch,
      serviceAvailable,
    }),
    [zones, currentZoneId, setCurrentZoneId, currentZone, serviceAvailable, remote.isLoading, refetch],
  );
  return <ZonesContext.Provider value={value}>{children}</ZonesContext.Provider>;
}

export function useZones(): ZonesContextValue {
  const value = useContext(ZonesContext);
  if (!value) throw new Error('useZones must be inside ZonesProvider');
  return value;
}
