import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import superjson from 'superjson';
import { setAccessTokenReader } from '../auth/accessToken';
import { createQueryClient } from './queryClient';
import { createRpcClient } from './rpcClient';
import { rpcQueryKey, rpcQueryOptions } from './rpcQueries';
import { RpcProvider, useRpcClient } from './RpcProvider';
import { startHttpPeer, type HttpPeer } from './testPeers.node';
import { useRpcMutation, useRpcQuery } from './useRpc';

let peer: HttpPeer;
afterEach(() => peer?.close());

/** Answers every call of a batch with the same serialised value, or fails with a status. */
async function servingPeer(answer: () => { status: number; data?: unknown }) {
  peer = await startHttpPeer((_request, res) => {
    const { status, data } = answer();
    const body =
      status < 400 ? { result: { data: superjson.serialize(data) } } : { error: superjson.serialize({ code: -32603, message: 'Panne' }) };
    res.writeHead(status, { 'content-type': 'application/json' }).end(JSON.stringify(body));
  });
}

describe('query cache defaults', () => {
  it('retries a failed query once, about a second later', async () => {
    await servingPeer(() => ({ status: 500 }));
    const cache = createQueryClient();
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const started = performance.now();
    await expect(cache.fetchQuery(rpcQueryOptions(client, 'playlists.listDefaults'))).rejects.toThrow('Panne');
    expect(peer.requests).toHaveLength(2);
    expect(performance.now() - started).toBeGreaterThanOrEqual(900);
  });

  it('does not retry mutations, and keys queries by path then input', async () => {
    await servingPeer(() => ({ status: 500 }));
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const wrapper = ({ children }: { children: ReactNode }) => <RpcProvider client={client}>{children}</RpcProvider>;
    const { result } = renderHook(() => useRpcMutation('zones.delete'), { wrapper });
    await act(async () => {
      await expect(result.current.mutateAsync({ id: 'z' })).rejects.toThrow('Panne');
    });
    expect(peer.requests).toHaveLength(1);
    expect(rpcQueryKey('salons.byId', { id: 's' })).toEqual(['salons.byId', { id: 's' }]);
    const shop = rpcQueryOptions(client, 'salons.mineCurrent');
    expect(shop).toMatchObject({ staleTime: 300_000, refetchOnWindowFocus: false });
    const lost = new Error('Failed to fetch');
    // One retry for the shop, none for the zones.
    const retries = (options: { retry?: unknown }) =>
      [0, 1].map((count) => (options.retry as (count: number, error: Error) => boolean)(count, lost));
    expect(retries(shop)).toEqual([true, false]);
    const zones = rpcQueryOptions(client, 'zones.list');
    expect(zones).toMatchObject({ staleTime: 30_000 });
    expect(retries(zones)).toEqual([false, false]);
  });
});

describe('RpcProvider', () => {
  it('serves queries through the provided client with the session token of the moment', async () => {
    await servingPeer(() => ({ status: 200, data: { salonId: 'salon-9' } }));
    const restore = setAccessTokenReader(() => 'jeton-invité');
    try {
      const client = createRpcClient({ origin: peer.origin });
      const wrapper = ({ children }: { children: ReactNode }) => <RpcProvider client={client}>{children}</RpcProvider>;
      const { result } = renderHook(() => useRpcQuery('salons.mineCurrent'), { wrapper });
      await waitFor(() => expect(result.current.data).toEqual({ salonId: 'salon-9' }));
      expect(peer.requests[0].headers.authorization).toBe('Bearer jeton-invité');
    } finally {
      restore();
    }
  });

  it('refuses a client lookup outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useRpcClient())).toThrow('useRpcClient must be inside RpcProvider');
  });
});
