// The zones the hosted service lists for the account, asked for only while a user (the guest included)
// is present and the build has a service.

import type { ReactNode } from 'react';
import type { ServiceZoneList } from '../../core/zones/ZonesProvider';
import { useAuth } from '../auth/AuthProvider';
import { useRpcClient } from '../rpc/RpcProvider';
import { useLazyServiceQuery } from '../rpc/useLazyServiceQuery';

/** The service's side of the zone list, and the element that asks for it (rendered beside the children). */
export function useServiceZoneList(): { service: ServiceZoneList; query: ReactNode } {
  const { user } = useAuth();
  const client = useRpcClient();
  const available = user !== null && client.configured !== false;
  const [remote, query] = useLazyServiceQuery('zones.list', available);
  return {
    service: { available, answer: available ? remote.data : undefined, isLoading: available && remote.isLoading, refetch: remote.refetch },
    query,
  };
}
