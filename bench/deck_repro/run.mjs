// Runs page.html in a bare WebKitGTK browser (MiniBrowser under WebKitWebDriver) with its sound going to a
// private PulseAudio null sink, and prints what each deck turn did. Usage:
//   xvfb-run -a dbus-run-session node bench/deck_repro/run.mjs 'route=graph&addr=blob&steps=40'
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { driverReady, Session } from '../../tests/e2e/webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const audioDir = resolve(here, '../../web/public/audio');
const query = process.argv[2] ?? '';
const browser = process.env.REPRO_BROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// /audio-cbr/<file>: the same file re-encoded at a constant bit rate (sox), to compare seeks.
const cbrDir = mkdtempSync(join(tmpdir(), 'repro-cbr-'));
function constantBitrate(name) {
  const out = join(cbrDir, name);
  if (!existsSync(out)) spawnSync('sox', [join(audioDir, name), '-C', '192', out]);
  return out;
}

const server = createServer((req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  const file = path === '/' ? join(here, 'page.html') : path.startsWith('/audio/') ? join(audioDir, path.slice(7))
    : path.startsWith('/audio-cbr/') ? constantBitrate(path.slice(11)) : null;
  if (!file || !existsSync(file)) { res.writeHead(404).end(); return; }
  const body = readFileSync(file);
  const type = file.endsWith('.html') ? 'text/html' : 'audio/mpeg';
  const range = /bytes=(\d+)-(\d*)/.exec(req.headers.range ?? '');
  if (range) {
    const start = Number(range[1]), end = range[2] ? Number(range[2]) : body.length - 1;
    res.writeHead(206, { 'Content-Type': type, 'Accept-Ranges': 'bytes', 'Content-Range': `bytes ${start}-${end}/${body.length}`, 'Content-Length': end - start + 1 });
    res.end(body.subarray(start, end + 1));
  } else {
    res.writeHead(200, { 'Content-Type': type, 'Accept-Ranges': 'bytes', 'Content-Length': body.length });
    res.end(body);
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

const pulseDir = mkdtempSync(join(tmpdir(), 'repro-pulse-'));
const socket = join(pulseDir, 'native');
const pulse = spawn('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '-n',
  '--load=module-null-sink sink_name=repro', `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { env: { ...process.env, HOME: pulseDir, XDG_RUNTIME_DIR: pulseDir, XDG_CONFIG_HOME: pulseDir }, stdio: 'ignore' });
while (!existsSync(socket)) await sleep(50);
const env = { ...process.env, PULSE_SERVER: `unix:${socket}`, WEBKIT_DISABLE_COMPOSITING_MODE: '1' };

const port = 4400 + Math.floor(Math.random() * 500);
const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
const base = `http://127.0.0.1:${port}`;
while (!(await driverReady(base))) await sleep(100);
const session = await Session.create(base, { 'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] } });
try {
  await session.navigate(`${origin}/?${query}`);
  const [go] = await session.findElements('css selector', '#go');
  await session.click(go);
  for (;;) {
    const state = await session.execute('return window.__repro');
    if (state.fatal) { console.log('fatal', state.fatal); break; }
    if (state.done) {
      const r = state.results;
      if (state.summary) {
        if (process.env.REPRO_VERBOSE) for (const x of r) console.log(JSON.stringify(x));
        console.log(`${query}: ${JSON.stringify(state.summary)}`);
        break;
      }
      for (const x of r) console.log(JSON.stringify(x));
      const silent = r.filter((x) => x.rms < 0.001).length, stalled = r.filter((x) => x.advanced < 0.5).length;
      console.log(`${query}: turns ${r.length}, silent in the graph ${silent}, time stalled ${stalled}, refused ${r.filter((x) => x.error).length}`);
      break;
    }
    if (process.env.REPRO_VERBOSE) console.error(`[repro] ${state.results?.length ?? 0} done`);
    await sleep(1000);
  }
} finally {
  await session.delete().catch(() => {});
  driver.kill(); pulse.kill(); server.close();
}
