// A zone card's live connection to its remote zone, open while the card is on screen.

import { useCallback, useEffect, useRef, useState } from 'react';
import { getAccessToken } from '../auth/accessToken';
import {
  INITIAL_ZONE_SNAPSHOT,
  ZoneConnection,
  type ZoneCommand,
  type ZoneConnectionOptions,
  type ZoneSocketSnapshot,
} from './zoneConnection';

export interface UseZoneSocketOptions {
  zoneId: string | null | undefined;
  /** Defaults to the current session's access token. */
  token?: string | null;
  salonId?: string | null;
  businessProfileId?: string | null;
  /** Tests point these at their own peer. */
  origin?: string;
  createSocket?: ZoneConnectionOptions['createSocket'];
}

export interface ZoneSocket extends ZoneSocketSnapshot {
  sendCommand(command: ZoneCommand): boolean;
  disconnect(): void;
}

export function useZoneSocket(options: UseZoneSocketOptions): ZoneSocket {
  const { zoneId, salonId, businessProfileId, origin, createSocket } = options;
  const token = options.token === undefined ? getAccessToken() : options.token;
  const [snapshot, setSnapshot] = useState<ZoneSocketSnapshot>(INITIAL_ZONE_SNAPSHOT);
  const connection = useRef<ZoneConnection | null>(null);

  useEffect(() => {
    const current = new ZoneConnection({
      zoneId,
      token,
      salonId,
      businessProfileId,
      origin,
      createSocket,
      onChange: setSnapshot,
    });
    connection.current = current;
    current.connect();
    return () => {
      current.disconnect('unmount');
      connection.current = null;
      setSnapshot(INITIAL_ZONE_SNAPSHOT);
    };
  }, [zoneId, token, salonId, businessProfileId, origin, createSocket]);

  const sendCommand = useCallback((command: ZoneCommand) => {
    if (connection.current) return connection.current.sendCommand(command);
    console.warn('[useZoneSocket] sendCommand: not connected');
    return false;
  }, []);
  const disconnect = useCallback(() => connection.current?.disconnect('user disconnect'), []);

  return { ...snapshot, sendCommand, disconnect };
}
