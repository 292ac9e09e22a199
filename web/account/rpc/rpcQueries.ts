// Query-cache keys and options for the contract's procedures.

import { queryOptions } from '@tanstack/react-query';
import { shouldRetry } from './queryClient';
import type { RpcClient } from './rpcClient';
import { QUERY_OPTIONS, type ProcedureInput, type ProcedureOutput, type QueryPath } from './rpcContract';

/**
 * Cache key of a query: its path, then its input when it has one. `rpcQueryKey(path)` alone is a
 * prefix that matches every input of that procedure (for invalidation).
 */
export function rpcQueryKey<P extends QueryPath>(path: P, input?: ProcedureInput<P>): readonly unknown[] {
  return input === undefined ? [path] : [path, input];
}

/** Query options for `useQuery`/`fetchQuery`: key, fetcher and the callers' cache settings. */
export function rpcQueryOptions<P extends QueryPath>(client: RpcClient, path: P, input?: ProcedureInput<P>) {
  const call = client.query as (path: P, input: unknown, options: { signal?: AbortSignal }) => Promise<ProcedureOutput<P>>;
  const { retry, ...cache } = QUERY_OPTIONS[path];
  return queryOptions({
    queryKey: rpcQueryKey(path, input),
    queryFn: ({ signal }) => call(path, input, { signal }),
    ...cache,
    ...(retry === undefined ? {} : { retry: (failureCount: number, error: Error) => shouldRetry(retry, failureCount, error) }),
  });
}
