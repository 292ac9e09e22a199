// The batched RPC client of the hosted service, typed against our own contract. Its transport (tRPC's
// batch link and the superjson envelope, rpcTransport.ts) is fetched with the first call: a build without
// a service, and every first screen, does without it.

import type { TRPCClientError } from '@trpc/client';
import type { AnyRouter } from '@trpc/server';
import { LOCAL_PROCEDURES, type LocalProcedures } from './localProcedures';
import type { MutationPath, ProcedureInput, ProcedureOutput, ProcedurePath, QueryPath } from './rpcContract';
import { resolveOrigin } from './serviceAvailability';

/** The failure every call rejects with: `message`, the error object (`shape`) and its `data`. */
export type RpcError = TRPCClientError<AnyRouter>;

interface CallOptions {
  signal?: AbortSignal;
}

/** Optional-argument form for procedures declared without input. */
type InputArgs<I> = [I] extends [void] ? [input?: undefined, options?: CallOptions] : [input: I, options?: CallOptions];

export interface RpcClient {
  /**
   * False when this build has no service (every call fails at once, without a request), so that callers
   * can go straight to their local behaviour. Absent counts as configured.
   */
  readonly configured?: boolean;
  query<P extends QueryPath>(path: P, ...args: InputArgs<ProcedureInput<P>>): Promise<ProcedureOutput<P>>;
  mutate<P extends MutationPath>(path: P, ...args: InputArgs<ProcedureInput<P>>): Promise<ProcedureOutput<P>>;
}

export interface RpcClientOptions {
  /**
   * Origin of the service; the endpoint is `{origin}/api/trpc`. Null (the default when this build has no
   * service): every call fails at once with `ServiceNotConfiguredError`, without a request.
   */
  origin?: string | null;
  /** Read before every request; the default reads the current session. */
  getToken?: () => string | null;
  fetch?: typeof fetch;
  /**
   * What this computer answers itself when there is no service (the default: the generated playlists);
   * other calls then fail at once as before. Never consulted when a service is configured.
   */
  local?: LocalProcedures;
}

export function createRpcClient(options: RpcClientOptions = {}): RpcClient {
  let transport: Promise<RpcClient> | null = null;
  // Calls made while the transport loads go out together once it is there, in the order they were made
  // and in the same turn, so the batch link still joins them into one request.
  const load = (): Promise<RpcClient> => {
    transport ??= import('./rpcTransport').then(
      (module) => module.createTrpcClient(options),
      (error: unknown) => {
        transport = null;
        throw error;
      },
    );
    return transport;
  };
  const configured = resolveOrigin(options.origin, 'api') !== null;
  const local = configured ? {} : (options.local ?? LOCAL_PROCEDURES);
  // A local answer comes in a later turn, as the service's would, and fails as a rejected call.
  const answerLocally = <P extends ProcedurePath>(path: P, input: unknown): Promise<ProcedureOutput<P>> | null => {
    const handler = local[path] as ((input: unknown) => ProcedureOutput<P> | Promise<ProcedureOutput<P>>) | undefined;
    return handler ? Promise.resolve().then(() => handler(input)) : null;
  };
  return {
    configured,
    query: (path, ...args) => answerLocally(path, args[0]) ?? load().then((client) => client.query(path, ...args)),
    mutate: (path, ...args) => answerLocally(path, args[0]) ?? load().then((client) => client.mutate(path, ...args)),
  };
}
