// Field mode's page test bench: the source tree served by Vite, a real tRPC server (superjson) answering
// the field procedures, a company directory, both on loopback with the CORS answers a browser needs, and
// a headless Chromium with a phone's screen and touch.

import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import { chromium } from 'playwright-core';
import superjson from 'superjson';
import { createServer } from 'vite';
import { CHROMIUM, CHROMIUM_ARGS } from './chromium.mjs';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const PAGE_HTML = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><title>Mode terrain</title></head>
<body><script type="module">window.fieldPage = await import('/e2e/support/fieldPage.tsx');</script></body></html>`;

/** Serves `handle(request, body)` → {status, headers, body} with open CORS, on a free loopback port. */
async function corsServer(handle) {
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', async () => {
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.setHeader('Access-Control-Allow-Headers', 'authorization, content-type, accept');
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, OPTIONS');
      if (req.method === 'OPTIONS') return res.writeHead(204).end();
      const answer = await handle(req, Buffer.concat(chunks).toString('utf8'));
      res.writeHead(answer.status, answer.headers).end(answer.body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => (server.closeAllConnections(), server.close(() => resolve()))),
  };
}

/** The hosted service's field procedures over an in-memory list of prospects; every call is recorded. */
export async function startFieldService(prospects) {
  const state = { prospects, calls: [], preview: {}, failing: new Map(), nextId: '7c1e4b20-0000-4000-8000-00000000000a' };
  const t = initTRPC.create({ transformer: superjson });
  const procedure = (name) =>
    t.procedure
      .input((value) => value)
      .use(({ input, next }) => {
        state.calls.push({ path: name, input });
        const failure = state.failing.get(name);
        if (failure) throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: failure });
        return next();
      });
  const router = t.router({
    salons: t.router({
      list: procedure('salons.list').query(({ input }) => ({
        salons: state.prospects.filter((p) => !input.lifecycleStage || p.lifecycleStage === input.lifecycleStage),
      })),
      byId: procedure('salons.byId').query(({ input }) => ({ salon: state.prospects.find((p) => p.id === input.id) ?? null })),
      create: procedure('salons.create').mutation(({ input }) => {
        state.prospects.push({ id: state.nextId, name: input.legalName, lifecycleStage: 'LEAD' });
        return { id: state.nextId };
      }),
      previewStatusActions: procedure('salons.previewStatusActions').query(() => state.preview),
      confirmStatus: procedure('salons.confirmStatus').mutation(() => ({ ok: true })),
    }),
    crmActivities: t.router({
      list: procedure('crmActivities.list').query(() => ({ activities: [] })),
      createNote: procedure('crmActivities.createNote').mutation(() => ({ ok: true })),
      logD2DVisit: procedure('crmActivities.logD2DVisit').mutation(() => ({ ok: true })),
    }),
  });
  const server = await corsServer(async (req, body) => {
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(`http://127.0.0.1${req.url}`, {
        method: req.method,
        headers: Object.fromEntries(Object.entries(req.headers).filter(([, v]) => typeof v === 'string')),
        body: req.method === 'GET' ? undefined : body,
      }),
    });
    return { status: response.status, headers: Object.fromEntries(response.headers), body: await response.text() };
  });
  return Object.assign(state, {
    origin: server.origin,
    close: server.close,
    callsTo: (name) => state.calls.filter((call) => call.path === name).map((call) => call.input),
  });
}

/** A company directory that answers every search with the given head offices. */
export async function startDirectory(results) {
  const requests = [];
  const server = await corsServer(async (req) => {
    requests.push(req.url);
    return { status: 200, headers: { 'content-type': 'application/json' }, body: JSON.stringify({ results }) };
  });
  return { ...server, requests };
}

export async function startFieldHarness() {
  const vite = await createServer({
    configFile: false,
    root: WEB_ROOT,
    logLevel: 'error',
    appType: 'custom',
    plugins: [
      {
        name: 'calmeria-field-page',
        configureServer(server) {
          server.middlewares.use((req, res, next) => {
            if (new URL(req.url ?? '/', 'http://localhost').pathname !== '/__e2e__/field.html') return next();
            res.setHeader('Content-Type', 'text/html; charset=utf-8');
            res.end(PAGE_HTML);
          });
        },
      },
    ],
    cacheDir: path.join(WEB_ROOT, 'node_modules', '.vite-field-page'),
    optimizeDeps: {
      noDiscovery: true,
      include: [
        'react',
        'react/jsx-runtime',
        'react/jsx-dev-runtime',
        'react-dom/client',
        '@tanstack/react-query',
        '@tanstack/react-virtual',
        '@trpc/client',
        'superjson',
        'vaul',
        'sonner',
        'lucide-react',
        '@supabase/auth-js',
      ],
    },
    server: { host: '127.0.0.1', port: 0, strictPort: false, hmr: false, watch: null },
  });
  await vite.listen();
  const origin = `http://127.0.0.1:${vite.httpServer.address().port}`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });

  /** A phone-sized page (390 × 844, touch) with field mode mounted; `geolocation` null refuses the position. */
  async function openField({ apiOrigin, directoryOrigin, geolocation }) {
    const context = await browser.newContext({
      locale: 'fr-FR',
      viewport: { width: 390, height: 844 },
      hasTouch: true,
      isMobile: true,
      colorScheme: 'dark',
      ...(geolocation ? { geolocation, permissions: ['geolocation'] } : {}),
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    await page.goto(`${origin}/__e2e__/field.html`);
    await page.waitForFunction(() => window.fieldPage !== undefined);
    await page.evaluate((origins) => window.fieldPage.mount(origins), { apiOrigin, directoryOrigin });
    return { page, context, errors };
  }

  async function close() {
    await browser.close().catch(() => {});
    await vite.close().catch(() => {});
  }

  return { origin, openField, close };
}

/** A finger moving across an element, from its centre by (dx, dy), in real touch events. */
export async function swipe(page, locator, dx, dy = 0, steps = 8) {
  const box = await locator.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const cdp = await page.context().newCDPSession(page);
  const point = (px, py) => [{ x: px, y: py, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x, y) });
  for (let step = 1; step <= steps; step++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x + (dx * step) / steps, y + (dy * step) / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
