// The zones the hosted service lists for the account, asked for only while a user (the guest included)
// is present and the build has a service.

import { useQuery } from '@tanstack/react-query';
import type { ServiceZoneList } from '../../core/zones/ZonesProvider';
import { useAuth } from '../auth/AuthProvider';
import { useRpcClient } from '../rpc/RpcProvider';
import { rpcQueryOptions } from '../rpc/rpcQueries';

export function useServiceZoneList(): ServiceZoneList {
  const { user } = useAuth();
  const client = useRpcClient();
  const available = user !== null && client.configured !== false;
  const remote = useQuery({ ...rpcQueryOptions(client, 'zones.list'), enabled: available });
  return { available, answer: available ? remote.data : undefined, isLoading: available && remote.isLoading, refetch: remote.refetch };
}
