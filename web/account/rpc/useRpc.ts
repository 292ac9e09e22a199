// Hooks through which views and providers call the hosted service.

import { useMutation, useQuery, type UseMutationOptions } from '@tanstack/react-query';
import type { RpcError } from './rpcClient';
import { rpcQueryOptions } from './rpcQueries';
import type { MutationPath, ProcedureInput, ProcedureOutput, QueryPath } from './rpcContract';
import { useRpcClient } from './RpcProvider';

export function useRpcQuery<P extends QueryPath>(path: P, input?: ProcedureInput<P>, options: { enabled?: boolean } = {}) {
  const client = useRpcClient();
  return useQuery({ ...rpcQueryOptions(client, path, input), enabled: options.enabled ?? true });
}

export function useRpcMutation<P extends MutationPath>(
  path: P,
  options: Omit<UseMutationOptions<ProcedureOutput<P>, RpcError, ProcedureInput<P>>, 'mutationFn'> = {},
) {
  const client = useRpcClient();
  const mutate = client.mutate as (path: P, input: ProcedureInput<P>) => Promise<ProcedureOutput<P>>;
  return useMutation<ProcedureOutput<P>, RpcError, ProcedureInput<P>>({
    ...options,
    mutationFn: (input) => mutate(path, input),
  });
}
