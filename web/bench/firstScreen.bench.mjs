// What the first screen of the built application (web/dist) loads: JavaScript and CSS bytes, raw and
// gzip, and the number of chunks, measured in headless Chromium; then what opening other views adds.
// Prints figures only.
import { gzipSync } from 'node:zlib';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { asReturningShop } from '../e2e/returningShop.mjs';

const WEB_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '..');
if (!existsSync(join(WEB_DIR, 'dist', 'index.html'))) {
  console.error('first screen: web/dist is missing; build it first');
  process.exit(1);
}

const server = await preview({ root: WEB_DIR, logLevel: 'warn', preview: { host: '127.0.0.1', port: 0 } });
const base = `http://127.0.0.1:${server.httpServer.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CALMERIA_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu'],
});

/** Records every script and style sheet of our origin that the page receives. */
function recordAssets(page) {
  const assets = new Map();
  page.on('response', async (response) => {
    const url = new URL(response.url());
    if (url.origin !== base || !/\.(js|css)$/.test(url.pathname)) return;
    try {
      const body = await response.body();
      assets.set(url.pathname, { raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
    } catch {
      // a response without a body does not count
    }
  });
  return assets;
}

function summary(label, entries) {
  const sum = (kind, field) => entries.filter(([path]) => path.endsWith(kind)).reduce((total, [, size]) => total + size[field], 0);
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
  const js = entries.filter(([path]) => path.endsWith('.js')).length;
  const css = entries.filter(([path]) => path.endsWith('.css')).length;
  console.log(`${label}`);
  console.log(`  JavaScript: ${kb(sum('.js', 'raw'))} raw, ${kb(sum('.js', 'gzip'))} gzip, ${js} chunk(s)`);
  console.log(`  CSS:        ${kb(sum('.css', 'raw'))} raw, ${kb(sum('.css', 'gzip'))} gzip, ${css} file(s)`);
  for (const [path, size] of entries) console.log(`    ${path.replace('/assets/', '')}  ${size.raw} B (${size.gzip} B gzip)`);
}

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  // The screen a shop sees every day, past the first-run guidance.
  await asReturningShop(context);
  const page = await context.newPage();
  const assets = recordAssets(page);
  await page.goto(`${base}/`, { waitUntil: 'networkidle' });
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  await page.waitForTimeout(1000);
  const firstScreen = [...assets.entries()];
  summary('--- first screen (/)', firstScreen);

  const viewChunks = /(Settings|Library|Schedule|Zones|Explorer|Playlist|Employee|SAVChat|Kiosk|Login|FieldMode)[A-Za-z]*-/;
  const early = firstScreen.filter(([path]) => viewChunks.test(path)).map(([path]) => path);
  console.log(`  views other than home in the first screen: ${early.length ? early.join(', ') : 'none'}`);

  for (const path of ['/settings', '/library', '/schedule']) {
    const before = new Set(assets.keys());
    await page.evaluate((to) => {
      window.history.pushState({}, '', to);
      window.dispatchEvent(new PopStateEvent('popstate'));
    }, path);
    await page.waitForLoadState('networkidle');
    await page.waitForTimeout(1000);
    summary(`--- opening ${path} adds`, [...assets.entries()].filter(([key]) => !before.has(key)));
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
