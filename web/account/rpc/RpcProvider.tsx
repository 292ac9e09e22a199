// Provides the run's RPC client and the place of its query cache to everything below it. The cache's
// code (the query library) is not loaded here: the first component that asks the service through it
// creates the cache (useRpc.ts), so a first screen that asks nothing does without it.

import type { QueryClient } from '@tanstack/react-query';
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { connectAIDisclosureSender } from '../compliance/aiDisclosureConnection';
import { createRpcClient, type RpcClient } from './rpcClient';

/** Holds the run's one query cache once a component has created it (or the one a test gave). */
export interface QueryCacheSlot {
  cache: QueryClient | null;
}

interface RpcContextValue {
  client: RpcClient;
  cacheSlot: QueryCacheSlot;
}

const RpcContext = createContext<RpcContextValue | null>(null);

export interface RpcProviderProps {
  children: ReactNode;
  /** Tests pass their own; the application creates the client here and the cache at its first use. */
  client?: RpcClient;
  queryClient?: QueryClient;
}

export function RpcProvider({ children, client, queryClient }: RpcProviderProps) {
  const [value] = useState<RpcContextValue>(() => ({ client: client ?? createRpcClient(), cacheSlot: { cache: queryClient ?? null } }));
  // The settings below acknowledge the AI disclosure through this client.
  useEffect(() => connectAIDisclosureSender(value.client), [value.client]);
  return <RpcContext.Provider value={value}>{children}</RpcContext.Provider>;
}

function useRpcContext(): RpcContextValue {
  const value = useContext(RpcContext);
  if (!value) throw new Error('useRpcClient must be inside RpcProvider');
  return value;
}

export function useRpcClient(): RpcClient {
  return useRpcContext().client;
}

/** Where the query cache of this provider lives; only the query hooks (useRpc.ts) fill it. */
export function useQueryCacheSlot(): QueryCacheSlot {
  return useRpcContext().cacheSlot;
}
