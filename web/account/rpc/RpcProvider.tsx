// Provides the run's RPC client and query cache to everything below it.

import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { connectAIDisclosureSender } from '../compliance/aiDisclosureConnection';
import { createQueryClient } from './queryClient';
import { createRpcClient, type RpcClient } from './rpcClient';

const RpcClientContext = createContext<RpcClient | null>(null);

export interface RpcProviderProps {
  children: ReactNode;
  /** Tests pass their own; the application creates both once. */
  client?: RpcClient;
  queryClient?: QueryClient;
}

export function RpcProvider({ children, client, queryClient }: RpcProviderProps) {
  const [rpc] = useState(() => client ?? createRpcClient());
  const [cache] = useState(() => queryClient ?? createQueryClient());
  // The settings below acknowledge the AI disclosure through this client.
  useEffect(() => connectAIDisclosureSender(rpc), [rpc]);
  return (
    <RpcClientContext.Provider value={rpc}>
      <QueryClientProvider client={cache}>{children}</QueryClientProvider>
    </RpcClientContext.Provider>
  );
}

export function useRpcClient(): RpcClient {
  const client = useContext(RpcClientContext);
  if (!client) throw new Error('useRpcClient must be inside RpcProvider');
  return client;
}
