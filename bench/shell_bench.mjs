// Start-up time and idle memory of the host, side by side with Debian's Chromium in --app mode
// loading the same web/dist from a local static server; and one embedded file fetched through
// the asset scheme. Run under a display and a session bus (bench/shell.sh does). Prints figures.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readdirSync, readFileSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { createInterface } from 'node:readline';
import { processTree } from './process_tree.mjs';

const [probePath, distDir] = process.argv.slice(2);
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

async function benchHost() {
  const home = mkdtempSync(join(tmpdir(), 'calmeria-bench-'));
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
  const loadMs = performance.now() - started;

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
  child.kill('SIGTERM');
  return { loadMs, memory, file, schemeMs };
}

async function benchChromium() {
  if (!existsSync('/usr/bin/chromium')) return null;
  let loadedAt = null;
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
    '.png': 'image/png', '.ico': 'image/x-icon', '.mp3': 'audio/mpeg', '.txt': 'text/plain' };
  const beacon = `<script>addEventListener('load', () => fetch('/__bench_loaded'))</script>`;
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === '/__bench_loaded') { loadedAt ??= performance.now(); res.end(); return; }
    let file = join(distDir, path);
    if (path.includes('..') || !existsSync(file) || statSync(file).isDirectory()) file = join(distDir, 'index.html');
    let body = readFileSync(file);
    if (file.endsWith('index.html')) body = Buffer.from(body.toString().replace('</head>', beacon + '</head>'));
    res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const port = server.address().port;
  const profile = mkdtempSync(join(tmpdir(), 'calmeria-bench-chromium-'));
  const started = performance.now();
  const child = spawn('/usr/bin/chromium', [`--app=http://127.0.0.1:${port}/`, '--no-sandbox', `--user-data-dir=${profile}`,
    '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--password-store=basic', '--window-size=1280,800'],
    { stdio: 'ignore' });
  while (loadedAt === null && performance.now() - started < 60000) await sleep(20);
  const loadMs = loadedAt === null ? NaN : loadedAt - started;
  await sleep(idleSeconds * 1000);
  const memory = memoryOf(child.pid);
  child.kill('SIGTERM');
  server.close();
  return { loadMs, memory };
}

const host = await benchHost();
console.log(`asset scheme: fetch of ${host.file.rel} (${host.file.size} bytes) in the page: ${host.schemeMs.toFixed(1)} ms (best of 5)`);
const chromium = await benchChromium();
const row = (name, r) =>
  console.log(`${name.padEnd(28)} start-to-load ${r.loadMs.toFixed(0).padStart(6)} ms   after ${idleSeconds} s idle: ` +
    `RSS ${r.memory.rssMiB.toFixed(1)} MiB, PSS ${r.memory.pssMiB.toFixed(1)} MiB over ${r.memory.count} processes`);
row('Calmeria (WebKitGTK)', host);
if (chromium) {
  row('Chromium --app (static)', chromium);
  const ratio = (a, b) => `${(a / b).toFixed(2)}×`;
  console.log(`cold start to the load event, host / Chromium --app: ${ratio(host.loadMs, chromium.loadMs)} (target ≤ 0.50×)`);
  console.log(`idle memory, host / Chromium --app: RSS ${ratio(host.memory.rssMiB, chromium.memory.rssMiB)}, ` +
    `PSS ${ratio(host.memory.pssMiB, chromium.memory.pssMiB)} (playing memory and its target: bench/playback_cpu.sh)`);
} else console.log('Chromium --app: /usr/bin/chromium not installed');
process.exit(0);
