/**
 * The one place where the playback core meets the account layer: the player's and the zones' providers
 * get their ways out to the hosted service (procedures, shop listening records, the zone list) here, so
 * that nothing under `core/` knows the service. Usage events, notices and error reports stay the core's own.
 */
import { useState, type ReactNode } from 'react';
import { useRpcClient } from '../../account/rpc/RpcProvider';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { namesComposedTrack, serviceTrackIds } from '../../account/rpc/localTracks';
import { usageTracker } from '../../account/usage/usageTracker';
import { isComposedId } from '../../core/composed/composedTrack';
import type { ListeningSink } from '../../core/player/shopListening';
import { useServiceShop } from '../../account/usage/useServiceShop';
import { useServiceZoneList } from '../../account/zones/useServiceZoneList';
import type { PlayerService } from '../../core/player/PlayerController';
import { PlayerProvider } from '../../core/player/PlayerProvider';
import { LOCAL_PLAYER_PORTS, type PlayerPorts } from '../../core/player/playerPorts';
import { ZonesProvider } from '../../core/zones/ZonesProvider';

// Without a hosted service the RPC client fails every call at once, without a request, and the
// controller carries on with its own choice.
// A track composed on this computer is never named to the service: its records are not sent, and the
// smart pick is asked about the catalogue's tracks only.
function playerServiceOf(rpc: RpcClient): PlayerService {
  return {
    recordEvent: (input) => (isComposedId(input.trackId) ? Promise.resolve(null) : rpc.mutate('playback.recordEvent', input)),
    getSmartNext: (input) =>
      rpc.mutate('engine.getSmartNext', {
        ...input,
        currentTrackId: isComposedId(input.currentTrackId) ? null : input.currentTrackId,
        historyTrackIds: serviceTrackIds(input.historyTrackIds),
      }),
  };
}

function listeningSinkOf(sink: ListeningSink): ListeningSink {
  return {
    track: (name, fields) => {
      if (!namesComposedTrack(fields)) sink.track(name, fields);
    },
  };
}

export function playerPortsOf(rpc: RpcClient): PlayerPorts {
  return { ...LOCAL_PLAYER_PORTS, service: playerServiceOf(rpc), listeningSink: listeningSinkOf(usageTracker) };
}

/** The player with the shared audio graph, its controller wired to the service. */
export function PlayerLayer({ children }: { children: ReactNode }) {
  const rpc = useRpcClient();
  const [ports] = useState(() => playerPortsOf(rpc));
  const { shop, query } = useServiceShop();
  return (
    <>
      {query}
      <PlayerProvider ports={ports} shop={shop}>
        {children}
      </PlayerProvider>
    </>
  );
}

/** The shop's zones: the service's list (when there is one) merged with the local zones. */
export function ZonesLayer({ children }: { children: ReactNode }) {
  const { service, query } = useServiceZoneList();
  return (
    <>
      {query}
      <ZonesProvider service={service}>{children}</ZonesProvider>
    </>
  );
}
