#!/usr/bin/env node
// Browser tests of the built player application (web/dist) in Debian's Chromium.
//
// Serves dist/ with `vite preview` on a free loopback port, launches /usr/bin/chromium headless through
// playwright-core, and runs every test of every `e2e/*.e2e.mjs` file (or only the files given as
// arguments). A test file exports `tests`: a list of `{ name, run }`, where `run` receives a harness:
//
//   baseUrl               the address of the served application (no trailing slash)
//   newPage(path = '/')   a page of the test's own browser context, opened at `path`; its console errors
//                         and uncaught page errors are collected and fail the test unless allowed, and
//                         so does any request that leaves the served origin
//   allowConsoleError(re) accept console errors whose text matches `re` for this test
//   context               the test's browser context (pages of one context share storage and channels)
//   expect(cond, message) throws with `message` when `cond` is false
//
// Each test gets a fresh context, which starts as a returning shop (e2e/returningShop.mjs: the AI disclosure
// acknowledged, the onboarding answered, the tours seen) unless the test says `firstStart: true`, in which
// case its storage starts empty as on a new computer. A test runs for at most 60 s, or its own `timeoutMs`.
// A failing test leaves a screenshot of each of its pages under web/test-results/. The runner prints
// "N passed, N failed" and exits non-zero when anything failed.
//
// A page-test file written with `node:test` (it imports 'node:test' and manages its own browser and server,
// as the audio engine's tests do) runs in its own `node --test` process instead; it counts as one test.
import { mkdirSync, readdirSync, existsSync, readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { asReturningShop } from './returningShop.mjs';

const WEB_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const E2E_DIR = join(WEB_DIR, 'e2e');
const RESULTS_DIR = join(WEB_DIR, 'test-results');
const CHROMIUM = process.env.CALMERIA_CHROMIUM ?? '/usr/bin/chromium';
const TEST_TIMEOUT_MS = 60_000;

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function slug(text) {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^a-zA-Z0-9]+/g, '-')
    .replace(/^-|-$/g, '')
    .toLowerCase();
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no result after ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

async function loadTests(args) {
  const files = args.length
    ? args.map((file) => resolve(file))
    : readdirSync(E2E_DIR)
        .filter((name) => name.endsWith('.e2e.mjs'))
        .sort()
        .map((name) => join(E2E_DIR, name));
  const tests = [];
  for (const file of files) {
    if (usesNodeTestRunner(file)) {
      tests.push({ name: 'node:test file', file: basename(file), run: () => runNodeTestFile(file), standalone: true });
      continue;
    }
    const module = await import(pathToFileURL(file).href);
    for (const test of module.tests ?? []) tests.push({ ...test, file: basename(file) });
  }
  return tests;
}

function usesNodeTestRunner(file) {
  return /from ['"]node:test['"]/.test(readFileSync(file, 'utf8'));
}

async function runNodeTestFile(file) {
  const result = spawnSync(process.execPath, ['--test', '--test-reporter=spec', file], { stdio: 'inherit' });
  expect(result.status === 0, `${basename(file)}: node --test exited with ${result.status}`);
}

async function runTest(browser, baseUrl, test) {
  if (test.standalone) return test.run();
  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1280, height: 800 } });
  if (!test.firstStart) await asReturningShop(context);
  const pages = [];
  const problems = [];
  const allowed = [];
  const harness = {
    baseUrl,
    context,
    expect,
    allowConsoleError: (pattern) => allowed.push(pattern),
    newPage: async (path = '/') => {
      const page = await context.newPage();
      const label = `page ${pages.length + 1}`;
      pages.push(page);
      page.on('console', (message) => {
        if (message.type() !== 'error') return;
        const text = message.text();
        if (allowed.some((pattern) => pattern.test(text))) return;
        problems.push(`${label} console error: ${text}`);
      });
      page.on('pageerror', (error) => problems.push(`${label} uncaught error: ${error.message}`));
      // The default build sends no request off the computer.
      page.on('request', (request) => {
        const url = new URL(request.url());
        if (/^https?:$|^wss?:$/.test(url.protocol) && url.origin !== baseUrl)
          problems.push(`${label} request off the computer: ${request.url()}`);
      });
      if (path !== null) await page.goto(baseUrl + path);
      return page;
    },
  };
  try {
    await withTimeout(test.run(harness), test.timeoutMs ?? TEST_TIMEOUT_MS, test.name);
    expect(problems.length === 0, problems.join('\n'));
  } catch (error) {
    mkdirSync(RESULTS_DIR, { recursive: true });
    const shots = [];
    for (const [index, page] of pages.entries()) {
      const path = join(RESULTS_DIR, `${slug(test.file)}--${slug(test.name)}--${index + 1}.png`);
      try {
        await page.screenshot({ path, fullPage: true });
        shots.push(path);
      } catch {
        // a closed page has nothing to show
      }
    }
    throw Object.assign(error instanceof Error ? error : new Error(String(error)), { shots });
  } finally {
    await context.close();
  }
}

async function main() {
  const dist = join(WEB_DIR, 'dist', 'index.html');
  if (!existsSync(dist)) {
    console.error('e2e: web/dist is missing; build it first (npm run build, or make build)');
    process.exit(1);
  }
  if (!existsSync(CHROMIUM)) {
    console.error(`e2e: no Chromium at ${CHROMIUM}; scripts/setup.sh installs it`);
    process.exit(1);
  }
  const tests = await loadTests(process.argv.slice(2));

  const server = await preview({
    root: WEB_DIR,
    logLevel: 'warn',
    preview: { host: '127.0.0.1', port: 0, strictPort: false, open: false },
  });
  const address = server.httpServer.address();
  const baseUrl = `http://127.0.0.1:${address.port}`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });

  let passed = 0;
  let failed = 0;
  let skipped = 0;
  try {
    for (const test of tests) {
      // A test that needs what this build has not (a configured service) says why and is not run.
      if (test.skip) {
        skipped++;
        console.log(`  - ${test.file} › ${test.name} (skipped: ${test.skip})`);
        continue;
      }
      const started = Date.now();
      try {
        await runTest(browser, baseUrl, test);
        passed++;
        console.log(`  ✓ ${test.file} › ${test.name} (${Date.now() - started} ms)`);
      } catch (error) {
        failed++;
        console.log(`  ✗ ${test.file} › ${test.name}`);
        console.log(String(error?.stack ?? error).replace(/^/gm, '      '));
        for (const shot of error?.shots ?? []) console.log(`      screenshot: ${shot}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`\n${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed === 0 && tests.length > 0 ? 0 : 1);
}

main().catch((error) => {
  console.error('e2e: runner failed:', error);
  process.exit(1);
});
