// What the first screen of the built application (web/dist) loads: JavaScript and CSS bytes, raw and
// gzip, and the number of chunks, measured in headless Chromium, against the target; what each of those
// chunks holds (a bundle analysis from a build of the same sources); then what opening other views adds.
// Prints figures only.
import { gzipSync } from 'node:zlib';
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';
import { asReturningShop } from '../e2e/returningShop.mjs';

/** The first screen's JavaScript, gzip, that the player aims for. */
const TARGET_FIRST_SCREEN_GZIP_KIB = 120;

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

/** Groups a module id by package (node_modules) or by the application's folder. */
function moduleGroup(id) {
  const inPackages = id.lastIndexOf('node_modules/');
  if (inPackages >= 0) {
    const parts = id.slice(inPackages + 'node_modules/'.length).split('/');
    return parts[0].startsWith('@') ? `${parts[0]}/${parts[1]}` : parts[0];
  }
  const local = id.startsWith(WEB_DIR) ? id.slice(WEB_DIR.length) : id;
  return local.split('/').slice(0, 3).join('/');
}

/**
 * What each first-screen chunk holds: a build of the same sources, in memory, read module by module. Each
 * chunk's gzip size is shared out among its packages and folders in proportion to the gzip size of their
 * own code, so the figures add up to the chunk and compare with the target.
 */
async function printBundleAnalysis(chunkPaths) {
  const result = await build({ root: WEB_DIR, logLevel: 'silent', build: { write: false } });
  const output = (Array.isArray(result) ? result[0] : result).output;
  console.log('--- bundle analysis of the first screen (KiB gzip, estimated per package or folder, largest first)');
  for (const path of chunkPaths) {
    const chunk = output.find((item) => item.type === 'chunk' && `/${item.fileName}` === path);
    if (!chunk) {
      console.log(`  ${path}: not in a fresh build of the sources (web/dist is older than them)`);
      continue;
    }
    const codeByGroup = new Map();
    for (const [id, module] of Object.entries(chunk.modules)) {
      const group = moduleGroup(id);
      codeByGroup.set(group, (codeByGroup.get(group) ?? '') + (module.code ?? ''));
    }
    const weights = [...codeByGroup].map(([group, code]) => [group, code ? gzipSync(code, { level: 9 }).length : 0]);
    const weightTotal = weights.reduce((total, [, weight]) => total + weight, 0) || 1;
    const chunkGzip = gzipSync(chunk.code, { level: 9 }).length;
    const ranked = weights.map(([group, weight]) => [group, (chunkGzip * weight) / weightTotal]).sort((a, b) => b[1] - a[1]);
    const shown = ranked.slice(0, 14).map(([group, bytes]) => `${group} ${(bytes / 1024).toFixed(1)}`);
    const rest = ranked.slice(14).reduce((total, [, bytes]) => total + bytes, 0);
    const more = rest > 0 ? `, ${ranked.length - 14} more ${(rest / 1024).toFixed(1)}` : '';
    console.log(`  ${path.replace('/assets/', '')} (${(chunkGzip / 1024).toFixed(1)}): ${shown.join(', ')}${more}`);
  }
}

/**
 * The renderer's own share, under which no first screen built on it can go: a bare React 19 application (one
 * component with state, `createRoot` and `createPortal`) built the same way, all its chunks, gzip.
 */
async function printRendererFloor() {
  // Inside web/node_modules, so that the bare entry resolves the same React packages as the application.
  const dir = join(WEB_DIR, 'node_modules', '.bench-renderer-floor');
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  try {
    writeFileSync(join(dir, 'index.html'), '<!doctype html><div id="root"></div><script type="module" src="./main.js"></script>\n');
    writeFileSync(
      join(dir, 'main.js'),
      [
        "import { createElement as h, useState } from 'react';",
        "import { createPortal } from 'react-dom';",
        "import { createRoot } from 'react-dom/client';",
        'function App() {',
        '  const [count, setCount] = useState(0);',
        "  return h('main', null, h('button', { onClick: () => setCount(count + 1) }, count), createPortal(h('p', null, count), document.body));",
        '}',
        "createRoot(document.getElementById('root')).render(h(App));",
        '',
      ].join('\n'),
    );
    const result = await build({ root: dir, configFile: false, logLevel: 'silent', build: { write: false } });
    const output = (Array.isArray(result) ? result[0] : result).output;
    const gzip = output
      .filter((item) => item.type === 'chunk')
      .reduce((total, chunk) => total + gzipSync(chunk.code, { level: 9 }).length, 0);
    console.log(`  the renderer alone (a bare React 19 application built the same way): ${(gzip / 1024).toFixed(1)} KiB gzip`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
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

  const firstScreenGzip = firstScreen.filter(([path]) => path.endsWith('.js')).reduce((total, [, size]) => total + size.gzip, 0) / 1024;
  console.log(
    `  first-screen JavaScript: ${firstScreenGzip.toFixed(1)} KiB gzip, target ≤ ${TARGET_FIRST_SCREEN_GZIP_KIB} KiB gzip, ratio ${(firstScreenGzip / TARGET_FIRST_SCREEN_GZIP_KIB).toFixed(2)}×`,
  );
  await printRendererFloor();
  await printBundleAnalysis(firstScreen.map(([path]) => path).filter((path) => path.endsWith('.js')));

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
    summary(
      `--- opening ${path} adds`,
      [...assets.entries()].filter(([key]) => !before.has(key)),
    );
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
