// @vitest-environment node
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import type http from 'node:http';
import superjson from 'superjson';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createRpcClient } from './rpcClient';
import { SERVICE_NOT_CONFIGURED } from './serviceAvailability';
import { isRpcError } from './rpcTransport';
import { startHttpPeer, type HttpPeer, type RecordedRequest } from './testPeers.node';

// A real tRPC server speaking superjson, with a few procedures of the contract.
const t = initTRPC.context<{ authorization: string | null }>().create({ transformer: superjson });
const seenByServer: unknown[] = [];
const router = t.router({
  playlists: t.router({
    listDefaults: t.procedure.query(() => ({ playlists: [{ id: 'du-service', name: 'Du service', trackCount: 3 }] })),
    followDefault: t.procedure.input((v) => v as { playlistId: string }).mutation(({ input }) => ({ name: `suivie ${input.playlistId}` })),
  }),
  zones: t.router({
    list: t.procedure.query(() => ({
      zones: [{ id: 'z1', name: 'Salle', deviceType: 'web', volume: 0.5, isPlaying: false, currentTrackId: null }],
    })),
  }),
  salons: t.router({
    byId: t.procedure.input((v) => v as { id: string }).query(({ input }) => ({ salon: { id: input.id, name: 'Chez Lou' } })),
    mineCurrent: t.procedure.query(({ ctx }) => ({ salonId: ctx.authorization ? 'salon-1' : null })),
    confirmStatus: t.procedure
      .input((v) => v as { salonId: string; status: string; metadata?: Record<string, unknown> })
      .mutation(({ input }) => {
        seenByServer.push(input);
        return { echoed: input.metadata, at: new Date('2026-03-04T05:06:07.000Z') };
      }),
  }),
  crmActivities: t.router({
    createNote: t.procedure
      .input((v) => v as { salonId: string; body: string })
      .mutation(() => {
        throw new TRPCError({ code: 'FORBIDDEN', message: 'Accès refusé' });
      }),
  }),
});

function toWebHeaders(headers: http.IncomingHttpHeaders): Headers {
  const result = new Headers();
  for (const [name, value] of Object.entries(headers)) {
    if (typeof value === 'string') result.set(name, value);
  }
  return result;
}

let peer: HttpPeer;
let rawAnswer: ((request: RecordedRequest) => { status: number; body: string }) | null;

beforeEach(async () => {
  rawAnswer = null;
  seenByServer.length = 0;
  peer = await startHttpPeer(async (request, res) => {
    if (rawAnswer) {
      const { status, body } = rawAnswer(request);
      res.writeHead(status, { 'content-type': 'application/json' }).end(body);
      return;
    }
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
});

afterEach(() => peer.close());

function urlOf(request: RecordedRequest): URL {
  return new URL(request.url, peer.origin);
}

describe('the local answers of a build without a service', () => {
  it('are never consulted when a service is configured: the calls reach the service', async () => {
    const local = { 'playlists.listDefaults': vi.fn(), 'playlists.followDefault': vi.fn() };
    const client = createRpcClient({ origin: peer.origin, getToken: () => null, local });
    expect(await client.query('playlists.listDefaults')).toEqual({ playlists: [{ id: 'du-service', name: 'Du service', trackCount: 3 }] });
    expect(await client.mutate('playlists.followDefault', { playlistId: 'x' })).toEqual({ name: 'suivie x' });
    expect(local['playlists.listDefaults']).not.toHaveBeenCalled();
    expect(local['playlists.followDefault']).not.toHaveBeenCalled();
    expect(peer.requests.map((r) => urlOf(r).pathname).sort()).toEqual([
      '/api/trpc/playlists.followDefault',
      '/api/trpc/playlists.listDefaults',
    ]);
  });

  it('answer their procedures without a request; the others still fail at once', async () => {
    const client = createRpcClient({ origin: null, local: { 'playlists.listDefaults': () => ({ playlists: [] }) } });
    expect(client.configured).toBe(false);
    expect(await client.query('playlists.listDefaults')).toEqual({ playlists: [] });
    await expect(client.query('zones.list')).rejects.toThrow(SERVICE_NOT_CONFIGURED);
    expect(peer.requests).toEqual([]);
  });
});

describe('batching', () => {
  it('sends the queries of one turn as one GET and the mutation as its own POST', async () => {
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const [zones, salon, confirmed] = await Promise.all([
      client.query('zones.list'),
      client.query('salons.byId', { id: 's-9' }),
      client.mutate('salons.confirmStatus', { salonId: 's-9', status: 'rdv' }),
    ]);

    expect(zones.zones[0].name).toBe('Salle');
    expect(salon.salon?.name).toBe('Chez Lou');
    expect(confirmed).toMatchObject({ echoed: undefined });
    expect(peer.requests).toHaveLength(2);

    const get = peer.requests.find((r) => r.method === 'GET')!;
    const getUrl = urlOf(get);
    expect(getUrl.pathname).toBe('/api/trpc/zones.list,salons.byId');
    expect([...getUrl.searchParams.keys()]).toEqual(['batch', 'input']);
    expect(getUrl.searchParams.get('batch')).toBe('1');
    expect(JSON.parse(getUrl.searchParams.get('input')!)).toEqual({
      // A call without input: plain null, marked as undefined.
      '0': { json: null, meta: { values: ['undefined'], v: 1 } },
      '1': { json: { id: 's-9' } },
    });

    const post = peer.requests.find((r) => r.method === 'POST')!;
    const postUrl = urlOf(post);
    expect(postUrl.pathname).toBe('/api/trpc/salons.confirmStatus');
    expect([...postUrl.searchParams.keys()]).toEqual(['batch']);
    expect(post.headers['content-type']).toBe('application/json');
    expect(JSON.parse(post.body)).toEqual({ '0': { json: { salonId: 's-9', status: 'rdv' } } });
  });

  it('reads the bearer token at each request and adds no other custom header', async () => {
    let token: string | null = null;
    const client = createRpcClient({ origin: peer.origin, getToken: () => token });

    expect(await client.query('salons.mineCurrent')).toEqual({ salonId: null });
    token = 'jeton-1';
    expect(await client.query('salons.mineCurrent')).toEqual({ salonId: 'salon-1' });

    expect(peer.requests[0].headers.authorization).toBeUndefined();
    expect(peer.requests[1].headers.authorization).toBe('Bearer jeton-1');
    const custom = Object.keys(peer.requests[1].headers).filter((name) => /^(x-|trpc)/.test(name));
    expect(custom).toEqual([]);
  });

  it('carries a Date as ISO text with its path in meta, and decodes dates in results', async () => {
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const when = new Date('2026-01-02T03:04:05.678Z');
    const result = (await client.mutate('salons.confirmStatus', {
      salonId: 's-1',
      status: 'rappel',
      metadata: { 'next.visit': when },
    })) as { echoed: Record<string, unknown>; at: Date };

    expect(JSON.parse(peer.requests[0].body)['0']).toEqual({
      json: { salonId: 's-1', status: 'rappel', metadata: { 'next.visit': '2026-01-02T03:04:05.678Z' } },
      meta: { values: { 'metadata.next\\.visit': ['Date'] }, v: 1 },
    });
    expect((seenByServer[0] as { metadata: Record<string, unknown> }).metadata['next.visit']).toEqual(when);
    expect(result.echoed['next.visit']).toEqual(when);
    expect(result.at).toBeInstanceOf(Date);
    expect(result.at.toISOString()).toBe('2026-03-04T05:06:07.000Z');
  });

  it('surfaces a service error with its message and data', async () => {
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const failure = await client.mutate('crmActivities.createNote', { salonId: 's', body: 'b' }).catch((e: unknown) => e);
    expect(isRpcError(failure)).toBe(true);
    if (!isRpcError(failure)) return;
    expect(failure.message).toBe('Accès refusé');
    expect(failure.data).toMatchObject({ code: 'FORBIDDEN', httpStatus: 403 });
    expect(failure.shape).toMatchObject({ code: -32003, message: 'Accès refusé' });
  });
});

describe('answers the client must interpret itself', () => {
  const ok = (data: unknown) => ({ result: { data: superjson.serialize(data) } });

  it.each([
    {
      name: 'a single object answers every call of the batch',
      body: JSON.stringify(ok({ zones: [] })),
      outcomes: [{ value: { zones: [] } }, { value: { zones: [] } }],
    },
    {
      name: 'calls beyond the answered ones fail with "Missing result"',
      body: JSON.stringify([ok({ zones: [] })]),
      outcomes: [{ value: { zones: [] } }, { error: 'Missing result' }],
    },
    {
      name: 'an error without a numeric code cannot be transformed',
      body: JSON.stringify([{ error: superjson.serialize({ message: 'boom' }) }, ok(1)]),
      outcomes: [{ error: 'Unable to transform response from server' }, { value: 1 }],
    },
    {
      name: 'a result element that is not an object cannot be transformed',
      body: JSON.stringify([42, ok(2)]),
      outcomes: [{ error: 'Unable to transform response from server' }, { value: 2 }],
    },
    {
      name: 'an error element is reported whatever the status',
      body: JSON.stringify([{ error: superjson.serialize({ code: -32600, message: 'Requête invalide' }) }, ok(3)]),
      outcomes: [{ error: 'Requête invalide' }, { value: 3 }],
    },
  ])('$name', async ({ body, outcomes }) => {
    rawAnswer = () => ({ status: 200, body });
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const settled = await Promise.allSettled([client.query('zones.list'), client.query('salons.mineCurrent')]);
    expect(peer.requests).toHaveLength(1);
    settled.forEach((result, index) => {
      const expected = outcomes[index];
      if ('value' in expected) {
        expect(result).toEqual({ status: 'fulfilled', value: expected.value });
      } else {
        expect(result.status).toBe('rejected');
        expect((result as PromiseRejectedResult).reason.message).toBe(expected.error);
      }
    });
  });

  it('fails every call of the batch with the transport failure when nothing answers', async () => {
    const origin = peer.origin;
    await peer.close();
    const client = createRpcClient({ origin, getToken: () => null });
    const settled = await Promise.allSettled([client.query('zones.list'), client.query('salons.mineCurrent')]);
    const messages = settled.map((r) => (r.status === 'rejected' ? r.reason.message : 'resolved'));
    expect(messages[0]).not.toBe('resolved');
    expect(messages[1]).toBe(messages[0]);
  });

  it('fails a call whose signal was aborted before dispatch with "Aborted"', async () => {
    const client = createRpcClient({ origin: peer.origin, getToken: () => null });
    const controller = new AbortController();
    const aborted = client.query('zones.list', undefined, { signal: controller.signal });
    const kept = client.query('salons.mineCurrent');
    controller.abort();
    await expect(aborted).rejects.toThrow('Aborted');
    await expect(kept).resolves.toEqual({ salonId: null });
    expect(peer.requests.map((r) => urlOf(r).pathname)).toEqual(['/api/trpc/salons.mineCurrent']);
  });
});
