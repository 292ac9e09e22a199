// A zone service for tests: a real tRPC server speaking superjson on a loopback port, with the zone
// procedures over an in-memory table. Tests read `calls`, change `zones`, and make procedures fail.
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import type http from 'node:http';
import superjson from 'superjson';
import type { RemoteZone } from '../../rpc/rpcContract';
import { startHttpPeer, type HttpPeer } from '../../rpc/testPeers.node';

type Procedure = 'list' | 'create' | 'update' | 'delete' | 'sync' | 'syncMoodArc';

export interface ZoneService {
  origin: string;
  /** The service's table; `list` answers it (unless `listAnswer` is set). */
  zones: RemoteZone[];
  /** Replaces the whole answer of `zones.list` (to send garbage). */
  listAnswer: unknown;
  /** Every call with its input, in order. */
  calls: [string, unknown][];
  /** Procedures that fail with this message. */
  failures: Partial<Record<Procedure, string>>;
  /** The requests the peer received. */
  peer: HttpPeer;
  close(): Promise<void>;
}

function toWebHeaders(headers: http.IncomingHttpHeaders): Headers {
  const result = new Headers();
  for (const [name, value] of Object.entries(headers)) if (typeof value === 'string') result.set(name, value);
  return result;
}

export async function startZoneService(initial: RemoteZone[] = []): Promise<ZoneService> {
  const t = initTRPC.create({ transformer: superjson });
  const service = { zones: [...initial], listAnswer: undefined, calls: [], failures: {} } as unknown as ZoneService;
  let created = 0;

  const record = (name: Procedure, input: unknown) => {
    service.calls.push([`zones.${name}`, input]);
    const message = service.failures[name];
    if (message) throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message });
  };
  const anyInput = (value: unknown) => value as Record<string, unknown>;

  const router = t.router({
    zones: t.router({
      list: t.procedure.query(() => {
        record('list', undefined);
        return (service.listAnswer ?? { zones: service.zones }) as { zones: RemoteZone[] };
      }),
      create: t.procedure.input(anyInput).mutation(({ input }) => {
        record('create', input);
        created++;
        service.zones.push({
          id: `srv-${created}`,
          name: String(input.name),
          deviceType: 'web',
          volume: 0.7,
          isPlaying: false,
          currentTrackId: null,
        });
        return { ok: true };
      }),
      update: t.procedure.input(anyInput).mutation(({ input }) => {
        record('update', input);
        service.zones = service.zones.map((zone) => (zone.id === input.id ? { ...zone, ...input } : zone));
        return { ok: true };
      }),
      delete: t.procedure.input(anyInput).mutation(({ input }) => {
        record('delete', input);
        service.zones = service.zones.filter((zone) => zone.id !== input.id);
        return { ok: true };
      }),
      sync: t.procedure.input(anyInput).mutation(({ input }) => {
        record('sync', input);
        return { ok: true };
      }),
      syncMoodArc: t.procedure.input(anyInput).mutation(({ input }) => {
        record('syncMoodArc', input);
        return { count: (input.zoneIds as unknown[]).length };
      }),
    }),
  });

  const peer = await startHttpPeer(async (request, res) => {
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
  service.origin = peer.origin;
  service.peer = peer;
  service.close = () => peer.close();
  return service;
}
