// A hosted service for page tests of the library: a real tRPC router (superjson, like the service) that
// answers the catalogue's query and mutations, reached through the browser context's request routing at
// the build's default API origin. It records the calls it received.
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import superjson from 'superjson';

const API = 'http://localhost:8787';

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': 'authorization, content-type, trpc-accept, x-trpc-source',
  'access-control-allow-methods': 'GET, POST, OPTIONS',
};

/**
 * `playlists`: the generated playlists (`generatedAt` may be a Date). `failing`: procedure names that
 * answer with a server error. Returns the service's state and `install(context)`.
 */
export function catalogueService(playlists, { failing = [] } = {}) {
  const state = { playlists: structuredClone(playlists), calls: [] };
  const t = initTRPC.create({ transformer: superjson });
  const any = (value) => value;
  const guard = (name) => {
    state.calls.push(name);
    if (failing.includes(name)) throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: 'Panne' });
  };
  const byId = (id) => state.playlists.find((p) => p.id === id);
  const router = t.router({
    playlists: t.router({
      listDefaults: t.procedure.query(() => {
        guard('listDefaults');
        return { playlists: state.playlists };
      }),
      pinDefault: t.procedure.input(any).mutation(({ input }) => {
        guard('pinDefault');
        const playlist = byId(input.playlistId);
        if (playlist) playlist.pinnedPosition = input.pinnedPosition ?? undefined;
        return { ok: true };
      }),
      followDefault: t.procedure.input(any).mutation(({ input }) => {
        guard('followDefault');
        return { name: byId(input.playlistId)?.name ?? '' };
      }),
      duplicateDefault: t.procedure.input(any).mutation(({ input }) => {
        guard('duplicateDefault');
        return { name: `${byId(input.playlistId)?.name ?? ''} (copie)` };
      }),
    }),
  });

  async function handle(route) {
    const request = route.request();
    if (request.method() === 'OPTIONS') {
      await route.fulfill({ status: 204, headers: CORS });
      return;
    }
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      req: new Request(request.url(), {
        method: request.method(),
        headers: request.headers(),
        body: request.method() === 'GET' ? undefined : request.postData(),
      }),
      router,
      createContext: () => ({}),
    });
    await route.fulfill({
      status: response.status,
      headers: { ...Object.fromEntries(response.headers), ...CORS },
      body: await response.text(),
    });
  }

  return { state, install: (context) => context.route(`${API}/api/trpc/**`, handle) };
}
