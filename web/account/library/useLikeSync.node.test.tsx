import { renderHook } from '@testing-library/react';
import { initTRPC } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import type http from 'node:http';
import type { ReactNode } from 'react';
import superjson from 'superjson';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { composedId } from '../../core/composed/testing/composedFixtures';
import { LIKE_SYNC_EVENT, reloadLikedTracks, toggleLike } from '../../core/player/likedTracks';
import { createRpcClient, type RpcClient } from '../rpc/rpcClient';
import { RpcProvider } from '../rpc/RpcProvider';
import { eventually, startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';
import { createLikeToggleSender, likeToggleFromDetail, useLikeSync, type LikeToggle } from './useLikeSync';

// A real tRPC server with the service's `likes.toggle`. Each call may be held for a while before the
// service records it, as a busy database would.
const t = initTRPC.context<{ authorization: string | null }>().create({ transformer: superjson });
let recorded: LikeToggle[];
let holdMs: (call: number) => number;
let calls: number;
const router = t.router({
  likes: t.router({
    toggle: t.procedure
      .input((v) => v as LikeToggle)
      .mutation(async ({ input }) => {
        const wait = holdMs(calls++);
        if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
        recorded.push(input);
        return { ok: true };
      }),
  }),
});

function toWebHeaders(headers: http.IncomingHttpHeaders): Headers {
  const result = new Headers();
  for (const [name, value] of Object.entries(headers)) if (typeof value === 'string') result.set(name, value);
  return result;
}

let peer: HttpPeer;

beforeEach(async () => {
  recorded = [];
  calls = 0;
  holdMs = () => 0;
  peer = await startHttpPeer(async (request, res) => {
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(peer.origin + request.url, {
        method: request.method,
        headers: toWebHeaders(request.headers),
        body: request.method === 'GET' ? undefined : request.body,
      }),
      createContext: () => ({ authorization: request.headers.authorization ?? null }),
    });
    res.writeHead(response.status, Object.fromEntries(response.headers)).end(await response.text());
  });
  reloadLikedTracks();
});

afterEach(() => peer.close());

function mountLikeSync(client: RpcClient) {
  const wrapper = ({ children }: { children: ReactNode }) => <RpcProvider client={client}>{children}</RpcProvider>;
  return renderHook(() => useLikeSync(), { wrapper });
}

const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('like synchronisation', () => {
  it('sends each like and unlike once, in the order they happened, even when the service is slow', async () => {
    // The first call is held long enough that anything sent beside it would be recorded before it.
    holdMs = (call) => (call === 0 ? 150 : 0);
    mountLikeSync(createRpcClient({ origin: peer.origin, getToken: () => 'jeton' }));

    toggleLike(7);
    await nextTurn();
    toggleLike(7);
    await nextTurn();
    toggleLike(3);
    toggleLike(12); // same turn as the one before

    await eventually(() => recorded.length === 4, 5_000);
    expect(recorded).toEqual([
      { trackId: 7, action: 'add' },
      { trackId: 7, action: 'remove' },
      { trackId: 3, action: 'add' },
      { trackId: 12, action: 'add' },
    ]);
    expect(peer.requests.every((r) => r.method === 'POST' && r.url.startsWith('/api/trpc/likes.toggle'))).toBe(true);
    expect(peer.requests[0].headers.authorization).toBe('Bearer jeton');
  });

  it('sends a numeric text as a number and ignores events that name no track or no action', async () => {
    mountLikeSync(createRpcClient({ origin: peer.origin, getToken: () => null }));
    const send = (detail: unknown) => window.dispatchEvent(new CustomEvent(LIKE_SYNC_EVENT, { detail }));

    send({ trackId: '7', action: 'add' });
    send({ trackId: 'abc', action: 'add' });
    send({ trackId: 8 });
    send({ action: 'remove' });
    send({ trackId: 9, action: 'toggle' });
    send(null);
    send({ trackId: 10, action: 'remove' }); // the last one: once it arrives, every earlier one has been handled

    await eventually(() => recorded.some((toggle) => toggle.trackId === 10), 5_000);
    expect(recorded).toEqual([
      { trackId: 7, action: 'add' },
      { trackId: 10, action: 'remove' },
    ]);
  });

  it('keeps the likes of composed tracks on this computer', async () => {
    mountLikeSync(createRpcClient({ origin: peer.origin, getToken: () => null }));
    toggleLike(composedId(2, 31));
    toggleLike(5); // the last one: once it arrives, the composed one has been handled
    await eventually(() => recorded.length === 1, 5_000);
    expect(recorded).toEqual([{ trackId: 5, action: 'add' }]);
    expect(peer.requests).toHaveLength(1);
  });

  it('keeps going after a toggle the service never answers', async () => {
    holdMs = (call) => (call === 0 ? 60_000 : 0);
    const send = createLikeToggleSender(createRpcClient({ origin: peer.origin, getToken: () => null }), 200);
    void send({ trackId: 1, action: 'add' });
    await send({ trackId: 2, action: 'add' });
    expect(recorded).toEqual([{ trackId: 2, action: 'add' }]);
  });

  it('sends nothing when this build has no service (the guest of the default build)', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const client = createRpcClient();
    const mutate = vi.spyOn(client, 'mutate');
    mountLikeSync(client);

    toggleLike(4);
    toggleLike(4);
    await eventually(() => mutate.mock.results.length === 2);
    await Promise.allSettled(mutate.mock.results.map((result) => result.value as Promise<unknown>));
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(peer.requests).toEqual([]);
  });
});

describe('likeToggleFromDetail', () => {
  it.each([
    [
      { trackId: 7, action: 'add' },
      { trackId: 7, action: 'add' },
    ],
    [
      { trackId: '42', action: 'remove' },
      { trackId: 42, action: 'remove' },
    ],
    [
      { trackId: 0, action: 'add' },
      { trackId: 0, action: 'add' },
    ],
    [{ trackId: 'abc', action: 'add' }, null],
    [{ trackId: Number.NaN, action: 'add' }, null],
    [{ trackId: 7 }, null],
    [{ trackId: null, action: 'add' }, null],
    [{ trackId: 7, action: 'like' }, null],
    ['7', null],
    [undefined, null],
  ])('%j gives %j', (detail, toggle) => {
    expect(likeToggleFromDetail(detail)).toEqual(toggle);
  });
});
