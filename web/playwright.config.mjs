// Browser tests (e2e/*.e2e.mjs) in Debian's Chromium, one test at a time: the machine's two cores also
// play real-time audio. The built application (dist/) is served by `vite preview` on a loopback port; the
// files that test modules from the source tree start their own Vite server (e2e/support/).
//
//   npm run test:e2e                           every file
//   npm run test:e2e -- e2e/settings.e2e.mjs   one file (add `-g 'part of a name'` for one test)
//
// A failing test keeps its trace and screenshots under test-results/ (`npx playwright show-trace <zip>`).
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { defineConfig } from '@playwright/test';
import { CHROMIUM, CHROMIUM_ARGS } from './e2e/support/chromium.mjs';

if (!existsSync(new URL('./dist/index.html', import.meta.url)))
  throw new Error('e2e: web/dist is missing; build it first (npm run build, or make build)');
if (!existsSync(CHROMIUM)) throw new Error(`e2e: no Chromium at ${CHROMIUM}; scripts/setup.sh installs it`);

function freeLoopbackPort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The runner and its worker processes each read this file; the port chosen first reaches the workers
// through the environment they inherit, so that every one of them talks to the same server.
process.env.CALMERIA_E2E_PORT ??= String(await freeLoopbackPort());
const BASE_URL = `http://127.0.0.1:${process.env.CALMERIA_E2E_PORT}`;

export default defineConfig({
  testDir: './e2e',
  testMatch: '*.e2e.mjs',
  outputDir: './test-results',
  workers: 1,
  fullyParallel: false,
  retries: 0,
  forbidOnly: !!process.env.CI,
  timeout: 60_000,
  reporter: [['list']],
  use: {
    baseURL: BASE_URL,
    locale: 'fr-FR',
    viewport: { width: 1280, height: 800 },
    launchOptions: { executablePath: CHROMIUM, args: CHROMIUM_ARGS },
    headless: true,
    screenshot: 'only-on-failure',
    // DOM snapshots of every step, kept only when a test fails; no screencast: on two shared cores its frames
    // cost more time than the tests themselves.
    trace: { mode: 'retain-on-failure', screenshots: false },
  },
  webServer: {
    command: `node ./node_modules/vite/bin/vite.js preview --host 127.0.0.1 --port ${process.env.CALMERIA_E2E_PORT} --strictPort`,
    url: BASE_URL,
    reuseExistingServer: false,
    stdout: 'ignore',
    stderr: 'pipe',
    timeout: 60_000,
  },
});
