// Where the zone cards open their live connections: the production API origin of this build unless a
// test points them at its own hub.
import { createContext, useContext } from 'react';
import { resolveOrigin } from '../../account/rpc/serviceAvailability';
import type { ZoneConnectionOptions } from '../../account/zones/zoneConnection';

export interface ZoneLiveSettings {
  origin?: string;
  createSocket?: ZoneConnectionOptions['createSocket'];
}

const DEFAULT_SETTINGS: ZoneLiveSettings = {};

export const ZoneLiveContext = createContext<ZoneLiveSettings>(DEFAULT_SETTINGS);

export function useZoneLiveSettings(): ZoneLiveSettings {
  return useContext(ZoneLiveContext);
}

/** Whether a live connection can be made at all (a hub origin and a token). */
export function canConnectLive(settings: ZoneLiveSettings, token: string | null): boolean {
  return token !== null && token !== '' && resolveOrigin(settings.origin, 'productionApi') !== null;
}
