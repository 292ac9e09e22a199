// A page with two real deck elements and the audio engine's modules, served by Vite from the source
// tree, plus generated WAV files. Used by the engine's page tests and the crossfade benchmark.

import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS } from './chromium.mjs';
import { sineWav } from './wav.mjs';

// The engine's pages start their decks without a click.
const AUDIO_CHROMIUM_ARGS = [...CHROMIUM_ARGS, '--autoplay-policy=no-user-gesture-required'];

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/** Audio files offered under /__e2e__/audio/, by name: length in seconds and pitch. */
export const TONES = {
  'five-a.wav': { seconds: 5, frequency: 440 },
  'five-b.wav': { seconds: 5, frequency: 660 },
  'five-c.wav': { seconds: 5, frequency: 550 },
  'two-a.wav': { seconds: 2, frequency: 330 },
  'two-b.wav': { seconds: 2, frequency: 495 },
  'short-a.wav': { seconds: 1.6, frequency: 440 },
  'short-b.wav': { seconds: 1.6, frequency: 660 },
  'bench-a.wav': { seconds: 1.2, frequency: 440 },
  'bench-b.wav': { seconds: 1.2, frequency: 660 },
};

export function tonePath(name) {
  return `/__e2e__/audio/${name}`;
}

const HARNESS_HTML = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><title>Banc audio</title></head>
<body>
<audio id="deck-a" crossorigin="anonymous" preload="auto"></audio>
<audio id="deck-b" crossorigin="anonymous" preload="auto"></audio>
<script type="module">
  import * as harness from '/e2e/support/enginePage.js';
  window.harness = harness;
</script>
</body></html>`;

const GRAPH_HTML = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><title>Graphe audio</title></head>
<body><div id="root"></div><script type="module" src="/e2e/support/graphPage.tsx"></script></body></html>`;

function harnessPlugin() {
  const wavs = new Map(Object.entries(TONES).map(([name, spec]) => [name, sineWav(spec)]));
  return {
    name: 'calmeria-audio-harness',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const url = new URL(req.url ?? '/', 'http://localhost');
        if (url.pathname === '/__e2e__/engine.html') {
          res.setHeader('Content-Type', 'text/html; charset=utf-8');
          res.end(HARNESS_HTML);
          return;
        }
        if (url.pathname === '/__e2e__/graph.html') {
          res.setHeader('Content-Type', 'text/html; charset=utf-8');
          res.end(GRAPH_HTML);
          return;
        }
        const match = /^\/__e2e__\/audio\/([\w.-]+)$/.exec(url.pathname);
        if (match && wavs.has(match[1])) {
          const body = wavs.get(match[1]);
          res.setHeader('Content-Type', 'audio/wav');
          res.setHeader('Accept-Ranges', 'bytes');
          const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range ?? '');
          if (range) {
            const start = Number(range[1]);
            const end = range[2] ? Math.min(Number(range[2]), body.length - 1) : body.length - 1;
            res.statusCode = 206;
            res.setHeader('Content-Range', `bytes ${start}-${end}/${body.length}`);
            res.setHeader('Content-Length', String(end - start + 1));
            res.end(body.subarray(start, end + 1));
            return;
          }
          res.setHeader('Content-Length', String(body.length));
          res.end(body);
          return;
        }
        next();
      });
    },
  };
}

/** Starts the page server on a free loopback port and a headless Chromium. */
/** `prebundle` names further packages a page imports that need converting for the browser. */
export async function startAudioHarness({ prebundle = [] } = {}) {
  const server = await createServer({
    configFile: false,
    root: WEB_ROOT,
    logLevel: 'error',
    appType: 'custom',
    plugins: [harnessPlugin()],
    // React is bundled once for the provider page; nothing else is scanned.
    // Pages converting more packages keep their own conversion cache, so runs with different lists
    // do not undo each other's work.
    cacheDir: prebundle.length ? path.join(WEB_ROOT, 'node_modules', '.vite-pages-extra') : undefined,
    optimizeDeps: {
      noDiscovery: true,
      include: ['react', 'react/jsx-runtime', 'react/jsx-dev-runtime', 'react-dom/client', ...prebundle],
    },
    server: { host: '127.0.0.1', port: 0, strictPort: false, hmr: false, watch: null },
  });
  await server.listen();
  const { port } = server.httpServer.address();
  const origin = `http://127.0.0.1:${port}`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: AUDIO_CHROMIUM_ARGS });

  /** A fresh page with the harness loaded (a deck element can join only one audio graph). */
  async function openPage() {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error('[page error]', error));
    await page.goto(`${origin}/__e2e__/engine.html`);
    await page.waitForFunction(() => window.harness !== undefined);
    return page;
  }

  /** The provider page (React, StrictMode) with its decks rendered. */
  async function openGraphPage() {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error('[page error]', error));
    await page.goto(`${origin}/__e2e__/graph.html`);
    await page.waitForFunction(() => window.graphPage !== undefined);
    return page;
  }

  async function close() {
    await browser.close().catch(() => {});
    await server.close().catch(() => {});
  }

  return { origin, openPage, openGraphPage, close };
}
