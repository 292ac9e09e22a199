// A real tRPC server speaking superjson on a loopback port, answering the field-mode procedures from
// an in-memory set of prospects and recording every call it receives (procedure and input).

import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import type http from 'node:http';
import superjson from 'superjson';
import type { CrmActivity, ProspectRecord } from '../rpc/rpcContract';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';

export interface FieldCall {
  path: string;
  input: unknown;
}

export interface FieldService {
  origin: string;
  calls: FieldCall[];
  prospects: ProspectRecord[];
  activities: Map<string, CrmActivity[]>;
  preview: { lifecycleChange?: string | null; actions?: { description: string }[] };
  /** Procedures that fail, with their message. */
  failing: Map<string, string>;
  /** The id the next created record gets. */
  nextId: string;
  callsTo(path: string): unknown[];
  close(): Promise<void>;
}

function toWebHeaders(headers: http.IncomingHttpHeaders): Headers {
  const result = new Headers();
  for (const [name, value] of Object.entries(headers)) if (typeof value === 'string') result.set(name, value);
  return result;
}

export async function startFieldService(prospects: ProspectRecord[] = []): Promise<FieldService> {
  const service = {
    calls: [] as FieldCall[],
    prospects,
    activities: new Map<string, CrmActivity[]>(),
    preview: {} as FieldService['preview'],
    failing: new Map<string, string>(),
    nextId: '3f2a9c10-0000-4000-8000-000000000001',
  };
  const t = initTRPC.create({ transformer: superjson });
  // Every procedure records its call, then fails when the test asked it to.
  const procedure = (path: string) =>
    t.procedure
      .input((value) => value as Record<string, unknown>)
      .use(({ input, next }) => {
        service.calls.push({ path, input });
        const failure = service.failing.get(path);
        if (failure) throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: failure });
        return next();
      });

  const router = t.router({
    salons: t.router({
      list: procedure('salons.list').query(({ input }) => ({
        salons: service.prospects.filter((p) => !input.lifecycleStage || p.lifecycleStage === input.lifecycleStage),
      })),
      byId: procedure('salons.byId').query(({ input }) => ({ salon: service.prospects.find((p) => p.id === input.id) ?? null })),
      create: procedure('salons.create').mutation(({ input }) => {
        const id = service.nextId;
        service.prospects.push({ id, legalName: String(input.legalName) });
        return { id };
      }),
      previewStatusActions: procedure('salons.previewStatusActions').query(() => service.preview),
      confirmStatus: procedure('salons.confirmStatus').mutation(() => ({ ok: true })),
    }),
    crmActivities: t.router({
      list: procedure('crmActivities.list').query(({ input }) => ({ activities: service.activities.get(String(input.salonId)) ?? [] })),
      createNote: procedure('crmActivities.createNote').mutation(() => ({ ok: true })),
      logD2DVisit: procedure('crmActivities.logD2DVisit').mutation(() => ({ ok: true })),
    }),
  });

  let peer: HttpPeer | null = null;
  peer = await startHttpPeer(async (request, res) => {
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(peer!.origin + request.url, {
        method: request.method,
        headers: toWebHeaders(request.headers),
        body: request.method === 'GET' ? undefined : request.body,
      }),
    });
    res.writeHead(response.status, Object.fromEntries(response.headers)).end(await response.text());
  });
  const started = peer;
  return Object.assign(service, {
    origin: started.origin,
    callsTo: (path: string) => service.calls.filter((call) => call.path === path).map((call) => call.input),
    close: () => started.close(),
  });
}
