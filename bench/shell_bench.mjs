// Start-up time and idle memory of the host, side by side with Debian's Chromium in --app mode
// loading the same web/dist from a local static server; and one embedded file fetched through
// the asset scheme. Run under a display and a session bus (bench/shell.sh does). Prints figures.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readdirSync, readFileSync, statSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { createInterface } from 'node:readline';
import { BARE_WEB_VIEW_ENV } from './bare_web_view.mjs';
import { processTree } from './process_tree.mjs';

const [probePath, distDir, bareWebViewPath] = process.argv.slice(2);
const idleSeconds = Number(process.env.BENCH_IDLE_SECONDS ?? 60);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function memoryOf(rootPid) {
  let rss = 0, pss = 0, count = 0;
  for (const pid of processTree(rootPid)) {
    try {
      rss += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
      pss += Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
      count++;
    } catch {}
  }
  return { rssMiB: rss / 1024, pssMiB: pss / 1024, count };
}

function largestFile(dir) {
  let best = null;
  const walk = (d) => {
    for (const name of readdirSync(d)) {
      const path = join(d, name);
      const s = statSync(path);
      if (s.isDirectory()) walk(path);
      else {
        const rel = '/' + path.slice(dir.length + 1);
        const audio = rel.startsWith('/audio/');
        if (!best || (audio && !best.audio) || (audio === best.audio && s.size > best.size)) best = { rel, size: s.size, audio };
      }
    }
  };
  walk(dir);
  return best;
}

/** Starts the host and waits for its page's load event; `home` is kept across starts, like a shop's. */
async function startHost(home) {
  const started = performance.now();
  const child = spawn(probePath, [], {
    env: { ...process.env, HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const lines = createInterface({ input: child.stdout });
  const waiters = [];
  lines.on('line', (line) => waiters.forEach((w) => w(line)));
  const waitFor = (prefix) => new Promise((resolve) => waiters.push((line) => line.startsWith(prefix) && resolve(line)));
  await waitFor('event load-finished');
  return { loadMs: performance.now() - started, child, waitFor };
}

async function benchHostPage(run) {
  const { child, waitFor } = run;
  const file = largestFile(distDir);
  const script =
    `const times = []; for (let i = 0; i < 5; i++) { const t = performance.now(); ` +
    `const b = await (await fetch(${JSON.stringify(file.rel)})).arrayBuffer(); times.push(performance.now() - t); ` +
    `if (b.byteLength !== ${file.size}) throw new Error('short read'); } return Math.min(...times)`;
  child.stdin.write(`1 eval ${script}\n`);
  const answer = await waitFor('1 ');
  const schemeMs = Number(answer.split(' ')[2]);

  await sleep(idleSeconds * 1000);
  const memory = memoryOf(child.pid);
  return { memory, file, schemeMs };
}

/**
 * Starts the bare WebKitGTK window on a one-line page served through its own scheme, with the host's settings
 * for a machine without a GPU, and waits for the page's load event: WebKitGTK's own start, the floor.
 */
async function startBareWebView(home, pageDir) {
  const started = performance.now();
  const child = spawn(bareWebViewPath, [pageDir, 'calmeria://localhost/'], {
    env: { ...process.env, HOME: home, ...BARE_WEB_VIEW_ENV },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const lines = createInterface({ input: child.stdout });
  await new Promise((resolve) => lines.on('line', (line) => line.startsWith('event load-finished') && resolve()));
  return { loadMs: performance.now() - started, child };
}

const chromiumTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.png': 'image/png', '.ico': 'image/x-icon', '.mp3': 'audio/mpeg', '.txt': 'text/plain' };

/** Serves web/dist to Chromium, with a beacon that reports the page's load event. */
async function startStaticServer() {
  const server = { loadedAt: null };
  const beacon = `<script>addEventListener('load', () => fetch('/__bench_loaded'))</script>`;
  server.http = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === '/__bench_loaded') { server.loadedAt ??= performance.now(); res.end(); return; }
    let file = join(distDir, path);
    if (path.includes('..') || !existsSync(file) || statSync(file).isDirectory()) file = join(distDir, 'index.html');
    let body = readFileSync(file);
    if (file.endsWith('index.html')) body = Buffer.from(body.toString().replace('</head>', beacon + '</head>'));
    res.writeHead(200, { 'content-type': chromiumTypes[extname(file)] ?? 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((r) => server.http.listen(0, '127.0.0.1', r));
  server.port = server.http.address().port;
  return server;
}

/** Starts Chromium --app on the static server and waits for the page's load event; `profile` is kept across starts. */
async function startChromium(server, profile) {
  server.loadedAt = null;
  const started = performance.now();
  const child = spawn('/usr/bin/chromium', [`--app=http://127.0.0.1:${server.port}/`, '--no-sandbox', `--user-data-dir=${profile}`,
    '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--password-store=basic', '--window-size=1280,800'],
    { stdio: 'ignore' });
  while (server.loadedAt === null && performance.now() - started < 60000) await sleep(20);
  return { loadMs: server.loadedAt === null ? NaN : server.loadedAt - started, child };
}

/** Ends a started program and every process it started, and waits until they are gone. */
async function stop(run) {
  const pids = processTree(run.child.pid);
  const exited = new Promise((r) => (run.child.exitCode !== null ? r() : run.child.once('exit', r)));
  run.child.kill('SIGTERM');
  await exited;
  const alive = (pid) => { try { process.kill(pid, 0); return true; } catch { return false; } };
  for (let waited = 0; pids.some(alive) && waited < 5000; waited += 20) await sleep(20);
  // The display server and the session's buses finish with the last client before the next one starts.
  await sleep(500);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Start-up: one start of each first, not counted (it warms the disk cache, the session's accessibility bus,
// which the first program to ask for it would otherwise pay for, and each program's home or profile), then
// alternated starts; each figure is the median of its side.
const rounds = Number(process.env.BENCH_START_ROUNDS ?? 7);
const hostHome = mkdtempSync(join(tmpdir(), 'calmeria-bench-'));
const chromiumProfile = mkdtempSync(join(tmpdir(), 'calmeria-bench-chromium-'));
const haveChromium = existsSync('/usr/bin/chromium');
const haveBareWebView = Boolean(bareWebViewPath) && existsSync(bareWebViewPath);
const barePage = mkdtempSync(join(tmpdir(), 'calmeria-bench-bare-'));
writeFileSync(join(barePage, 'index.html'), '<!doctype html><title>x</title><p>x</p>\n');
const server = haveChromium ? await startStaticServer() : null;
const hostStarts = [];
const chromiumStarts = [];
const bareStarts = [];
for (let round = 0; round <= rounds; round++) {
  const host = await startHost(hostHome);
  await stop(host);
  if (round > 0) hostStarts.push(host.loadMs);
  if (haveBareWebView) {
    const bare = await startBareWebView(hostHome, barePage);
    await stop(bare);
    if (round > 0) bareStarts.push(bare.loadMs);
  }
  if (!haveChromium) continue;
  const chromium = await startChromium(server, chromiumProfile);
  await stop(chromium);
  if (round > 0) chromiumStarts.push(chromium.loadMs);
}
const samples = (values) => values.map((v) => v.toFixed(0)).join(' ');
console.log(`start to the page's load event, ${rounds} alternated starts after one of each not counted (ms):`);
console.log(`  Calmeria (WebKitGTK)     median ${median(hostStarts).toFixed(0).padStart(5)}   (${samples(hostStarts)})`);
if (haveChromium) {
  console.log(`  Chromium --app (static)  median ${median(chromiumStarts).toFixed(0).padStart(5)}   (${samples(chromiumStarts)})`);
  console.log(`cold start to the load event, host / Chromium --app: ${(median(hostStarts) / median(chromiumStarts)).toFixed(2)}× (target ≤ 0.50×)`);
}
if (haveBareWebView) {
  console.log(`  bare WebKitGTK window    median ${median(bareStarts).toFixed(0).padStart(5)}   (${samples(bareStarts)})  (one-line page, its own scheme)`);
  if (haveChromium) console.log(`bare WebKitGTK window / Chromium --app: ${(median(bareStarts) / median(chromiumStarts)).toFixed(2)}× (the floor of the row above)`);
  console.log(`host / bare WebKitGTK window: ${(median(hostStarts) / median(bareStarts)).toFixed(2)}×`);
}

const hostRun = await startHost(hostHome);
const host = await benchHostPage(hostRun);
await stop(hostRun);
console.log(`asset scheme: fetch of ${host.file.rel} (${host.file.size} bytes) in the page: ${host.schemeMs.toFixed(1)} ms (best of 5)`);
const memoryRow = (name, memory) =>
  console.log(`${name.padEnd(28)} after ${idleSeconds} s idle: ` +
    `RSS ${memory.rssMiB.toFixed(1)} MiB, PSS ${memory.pssMiB.toFixed(1)} MiB over ${memory.count} processes`);
memoryRow('Calmeria (WebKitGTK)', host.memory);
if (haveChromium) {
  const chromiumRun = await startChromium(server, chromiumProfile);
  await sleep(idleSeconds * 1000);
  const chromiumMemory = memoryOf(chromiumRun.child.pid);
  await stop(chromiumRun);
  server.http.close();
  memoryRow('Chromium --app (static)', chromiumMemory);
  const ratio = (a, b) => `${(a / b).toFixed(2)}×`;
  console.log(`idle memory, host / Chromium --app: RSS ${ratio(host.memory.rssMiB, chromiumMemory.rssMiB)}, ` +
    `PSS ${ratio(host.memory.pssMiB, chromiumMemory.pssMiB)} (playing memory and its target: bench/playback_cpu.sh)`);
} else console.log('Chromium --app: /usr/bin/chromium not installed');
process.exit(0);
