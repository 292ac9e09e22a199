import { renderHook } from '@testing-library/react';
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import type http from 'node:http';
import type { ReactNode } from 'react';
import superjson from 'superjson';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { AuthProvider } from '../auth/AuthProvider';
import { createRpcClient } from '../rpc/rpcClient';
import { RpcProvider } from '../rpc/RpcProvider';
import { eventually, startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';
import { uploadPendingIdentity, usePendingIdentityUpload } from './usePendingIdentityUpload';

const KEY = STORAGE_KEYS.identityPending;
const IDENTITY = {
  legalName: 'Café des Arts SARL',
  siret: '12345678900012',
  representativeName: 'Louise Martin',
  address: '3 rue des Lilas, 69001 Lyon',
  sonorizedZones: 'Salle, Terrasse',
};

// A real tRPC server with the service's identity procedure; `answer` decides what it does with each call.
const t = initTRPC.create({ transformer: superjson });
let received: unknown[];
let answer: () => void;
const router = t.router({
  businessProfile: t.router({
    setEstablishmentIdentity: t.procedure
      .input((v) => v)
      .mutation(({ input }) => {
        received.push(input);
        answer();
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
  received = [];
  answer = () => {};
  peer = await startHttpPeer(async (request, res) => {
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(peer.origin + request.url, {
        method: request.method,
        headers: toWebHeaders(request.headers),
        body: request.method === 'GET' ? undefined : request.body,
      }),
    });
    res.writeHead(response.status, Object.fromEntries(response.headers)).end(await response.text());
  });
});

afterEach(() => peer.close());

const client = () => createRpcClient({ origin: peer.origin, getToken: () => null });

describe('uploadPendingIdentity', () => {
  it('sends the pending identity and removes it once the service took it', async () => {
    localStorage.setItem(KEY, JSON.stringify(IDENTITY));
    expect(await uploadPendingIdentity(client())).toBe('sent');
    expect(received).toEqual([IDENTITY]);
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it('keeps the identity for the next start when the service refuses it', async () => {
    answer = () => {
      throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: 'Base indisponible' });
    };
    localStorage.setItem(KEY, JSON.stringify(IDENTITY));
    expect(await uploadPendingIdentity(client())).toBe('failed');
    expect(received).toHaveLength(1);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual(IDENTITY);
  });

  it('keeps a newer identity that onboarding stored while the older one was on its way', async () => {
    const newer = { ...IDENTITY, legalName: 'Café des Arts' };
    answer = () => localStorage.setItem(KEY, JSON.stringify(newer));
    localStorage.setItem(KEY, JSON.stringify(IDENTITY));
    expect(await uploadPendingIdentity(client())).toBe('sent');
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual(newer);
  });

  it.each([
    ['not JSON', '{"legalName": "Caf'],
    ['JSON null', 'null'],
    ['a list', JSON.stringify([IDENTITY])],
    ['a text', '"Café des Arts"'],
  ])('discards a pending identity that is %s, without a request', async (_what, raw) => {
    localStorage.setItem(KEY, raw);
    expect(await uploadPendingIdentity(client())).toBe('discarded');
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(peer.requests).toEqual([]);
  });

  it('does nothing when no identity is pending', async () => {
    expect(await uploadPendingIdentity(client())).toBe('nothing_pending');
    expect(peer.requests).toEqual([]);
  });

  it('sends nothing and keeps the identity when this build has no service', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    localStorage.setItem(KEY, JSON.stringify(IDENTITY));
    expect(await uploadPendingIdentity(createRpcClient())).toBe('failed');
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual(IDENTITY);
  });
});

describe('usePendingIdentityUpload', () => {
  it('uploads once the session is known, and only once per run of the client', async () => {
    localStorage.setItem(KEY, JSON.stringify(IDENTITY));
    const rpc = client();
    const mutate = vi.spyOn(rpc, 'mutate');
    const wrapper = ({ children }: { children: ReactNode }) => (
      <AuthProvider>
        <RpcProvider client={rpc}>{children}</RpcProvider>
      </AuthProvider>
    );
    const first = renderHook(() => usePendingIdentityUpload(), { wrapper });
    await eventually(() => localStorage.getItem(KEY) === null);
    expect(received).toEqual([IDENTITY]);
    first.unmount();

    // The shell mounting again in the same run does not upload again; a new run (a new client) does.
    localStorage.setItem(KEY, JSON.stringify({ ...IDENTITY, siret: '98765432100019' }));
    renderHook(() => usePendingIdentityUpload(), { wrapper }).unmount();
    expect(mutate).toHaveBeenCalledTimes(1);
    const nextRun = createRpcClient({ origin: peer.origin, getToken: () => null });
    renderHook(() => usePendingIdentityUpload(), {
      wrapper: ({ children }: { children: ReactNode }) => (
        <AuthProvider>
          <RpcProvider client={nextRun}>{children}</RpcProvider>
        </AuthProvider>
      ),
    });
    await eventually(() => localStorage.getItem(KEY) === null);
    expect(received).toHaveLength(2);
  });
});
