// The transport of the RPC client (rpcClient.ts): tRPC's batch link over HTTP with the superjson
// envelope, with the session's bearer token read per request. Fetched with the first call, not with
// the first screen.

import { createTRPCUntypedClient, httpBatchLink, TRPCClientError, type TRPCLink } from '@trpc/client';
import type { AnyRouter } from '@trpc/server';
import { observable, type Unsubscribable } from '@trpc/server/observable';
import superjson from 'superjson';
import { getAccessToken } from '../auth/accessToken';
import type { RpcClient, RpcClientOptions, RpcError } from './rpcClient';
import { resolveOrigin, ServiceNotConfiguredError } from './serviceAvailability';

export function rpcEndpoint(origin: string): string {
  return `${origin}/api/trpc`;
}

export function isRpcError(error: unknown): error is RpcError {
  return error instanceof TRPCClientError;
}

/**
 * Holds the calls of one turn of the event loop until a zero-delay timer fires, fails those
 * whose signal fired meanwhile with "Aborted", and hands the rest, in order and in one go, to
 * the batch link (which therefore still puts them in one request per kind).
 */
function abortBeforeDispatchLink(): TRPCLink<AnyRouter> {
  return () => {
    let waiting: Array<() => void> | null = null;
    return ({ op, next }) =>
      observable((observer) => {
        let forwarded: Unsubscribable | null = null;
        let cancelled = false;
        const dispatch = () => {
          if (cancelled) return;
          if (op.signal?.aborted) {
            observer.error(TRPCClientError.from(new Error('Aborted')));
            return;
          }
          forwarded = next(op).subscribe(observer);
        };
        if (!waiting) {
          const turn: Array<() => void> = [];
          waiting = turn;
          setTimeout(() => {
            waiting = null;
            for (const send of turn) send();
          });
        }
        waiting.push(dispatch);
        return () => {
          cancelled = true;
          forwarded?.unsubscribe();
        };
      });
  };
}

/** Fails every call at once: the build has no service to send it to. */
function notConfiguredLink(): TRPCLink<AnyRouter> {
  return () => () => observable((observer) => observer.error(TRPCClientError.from(new ServiceNotConfiguredError())));
}

export function createTrpcClient(options: RpcClientOptions = {}): RpcClient {
  const getToken = options.getToken ?? getAccessToken;
  const origin = resolveOrigin(options.origin, 'api');
  const untyped = createTRPCUntypedClient<AnyRouter>({
    links:
      origin === null
        ? [notConfiguredLink()]
        : [
            abortBeforeDispatchLink(),
            httpBatchLink({
              url: rpcEndpoint(origin),
              transformer: superjson,
              fetch: options.fetch,
              headers() {
                const token = getToken();
                return token ? { Authorization: `Bearer ${token}` } : {};
              },
            }),
          ],
  });
  return {
    configured: origin !== null,
    query: (path, ...[input, callOptions]) => untyped.query(path, input, callOptions) as never,
    mutate: (path, ...[input, callOptions]) => untyped.mutation(path, input, callOptions) as never,
  };
}
