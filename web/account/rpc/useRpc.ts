// Hooks through which views and providers call the hosted service, all through the run's one query cache.
// The cache needs no provider component: the first hook to run creates it in the RPC provider's slot, and
// every hook holds it mounted (focus and reconnection refetches) while it is rendered.

import { useMutation, useQuery, type QueryClient, type UseMutationOptions } from '@tanstack/react-query';
import { useEffect } from 'react';
import { createQueryClient } from './queryClient';
import type { RpcError } from './rpcClient';
import { rpcQueryOptions } from './rpcQueries';
import type { MutationPath, ProcedureInput, ProcedureOutput, QueryPath } from './rpcContract';
import { useQueryCacheSlot, useRpcClient } from './RpcProvider';

/** The run's query cache (for invalidations), created at its first use. */
export function useRpcQueryCache(): QueryClient {
  const slot = useQueryCacheSlot();
  slot.cache ??= createQueryClient();
  const cache = slot.cache;
  // Mounting is counted by the cache: it listens to focus and connectivity while any user is mounted.
  useEffect(() => {
    cache.mount();
    return () => cache.unmount();
  }, [cache]);
  return cache;
}

export function useRpcQuery<P extends QueryPath>(path: P, input?: ProcedureInput<P>, options: { enabled?: boolean } = {}) {
  const client = useRpcClient();
  const cache = useRpcQueryCache();
  return useQuery({ ...rpcQueryOptions(client, path, input), enabled: options.enabled ?? true }, cache);
}

export function useRpcMutation<P extends MutationPath>(
  path: P,
  options: Omit<UseMutationOptions<ProcedureOutput<P>, RpcError, ProcedureInput<P>>, 'mutationFn'> = {},
) {
  const client = useRpcClient();
  const cache = useRpcQueryCache();
  const mutate = client.mutate as (path: P, input: ProcedureInput<P>) => Promise<ProcedureOutput<P>>;
  return useMutation<ProcedureOutput<P>, RpcError, ProcedureInput<P>>(
    {
      ...options,
      mutationFn: (input) => mutate(path, input),
    },
    cache,
  );
}
