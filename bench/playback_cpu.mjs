// CPU while music plays: the host (window visible, under each main screen for BENCH_VIEW_SECONDS, default
// 10, then hidden) side by side with Chromium --app playing the same web/dist, a bare WebKitGTK window and a
// plain native decoder feeding the same sound server as the floors. Each figure is the CPU time of a whole
// process tree over BENCH_PLAY_SECONDS (default 60), in % of one core. At the end of the visible window, the
// memory of every process of the host, of Chromium and of the bare window, against the target.
// Prints figures only. Run by bench/playback_cpu.sh under Xvfb and a session bus, with the variables the e2e
// harness reads.
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { AudioSink, DrivenHost, TestHome, sleep, waitUntil } from '../tests/e2e/harness.mjs';
import { CATALOGUE, PLAY_IN_ORDER, STORAGE_KEYS, clickButton, openPlaylist, waitForSound } from '../tests/e2e/player_page.mjs';
import { asReturningShop } from '../web/e2e/returningShop.mjs';
import { BARE_WEB_VIEW_ENV } from './bare_web_view.mjs';
import { processTree } from './process_tree.mjs';

const seconds = Number(process.env.BENCH_PLAY_SECONDS ?? 60);
const viewSeconds = Number(process.env.BENCH_VIEW_SECONDS ?? 10);
const VIEWS_WHILE_PLAYING = ['/', '/explorer', '/library', '/schedule', '/zones', '/settings', '/kiosk'];
const root = resolve(import.meta.dirname, '..');
const dist = join(root, 'web', 'dist');
const ticksPerSecond = 100; // USER_HZ on Linux
const TRIO = CATALOGUE.slice(0, 3);
const PLAYLIST = { id: 'bench-trio', name: 'Trio', description: '', cover: null, trackIds: TRIO.map((t) => t.id), createdAt: 0 };

function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += Number(fields[11]) + Number(fields[12]); // utime + stime
    } catch {}
  }
  return total;
}

/** Memory of processes, in MiB: resident, proportional, private (clean + dirty) and anonymous. */
function memoryOf(pids) {
  const total = { rss: 0, pss: 0, private: 0, anonymous: 0, processes: 0 };
  for (const pid of new Set(pids)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kib = (field) => Number(new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      total.rss += kib('Rss') / 1024;
      total.pss += kib('Pss') / 1024;
      total.private += (kib('Private_Clean') + kib('Private_Dirty')) / 1024;
      total.anonymous += kib('Anonymous') / 1024;
      total.processes++;
    } catch {}
  }
  return total;
}

const memoryLine = (label, m) =>
  console.log(
    `${label.padEnd(44)} RSS ${m.rss.toFixed(0)} MiB, PSS ${m.pss.toFixed(0)} MiB, private ${m.private.toFixed(0)} MiB, ` +
      `anonymous ${m.anonymous.toFixed(0)} MiB over ${m.processes} processes`,
  );
let hostMemory = null;
let chromiumMemory = null;
let floorMemory = null;

/** % of one core used by the trees of `roots` over the next `over` seconds. */
async function cpuOver(roots, over = seconds) {
  const pids = () => roots.flatMap((pid) => processTree(pid));
  const before = cpuTicks(pids());
  const started = Date.now();
  await sleep(over * 1000);
  const elapsed = (Date.now() - started) / 1000;
  return (100 * (cpuTicks(pids()) - before)) / ticksPerSecond / elapsed;
}

const sink = await AudioSink.start();
const line = (label, value) => console.log(`${label.padEnd(44)} ${value.toFixed(1)} % of a core`);

/** CPU ticks of the threads of `pid` named `name` (the composer's worker thread is named "composer"). */
function threadTicks(pid, name) {
  let total = 0;
  try {
    for (const tid of readdirSync(`/proc/${pid}/task`)) {
      try {
        if (readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim() !== name) continue;
        const fields = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8').split(') ')[1].split(' ');
        total += Number(fields[11]) + Number(fields[12]);
      } catch {}
    }
  } catch {}
  return total;
}

/** A home whose host composes nothing: the player's own figures. */
function homeWithoutComposition(home) {
  mkdirSync(dirname(home.settingsFile), { recursive: true });
  writeFileSync(home.settingsFile, JSON.stringify({ composer_enabled: false }));
  return home;
}

function composedCount(home) {
  try {
    return JSON.parse(readFileSync(join(dirname(home.settingsFile), 'composed', 'manifest.json'), 'utf8')).tracks.length;
  } catch {
    return 0;
  }
}

/** Plays the three-track playlist in the host's page and lets it settle. */
async function playTrio(session) {
  await session.execute('localStorage.setItem(arguments[0], JSON.stringify([arguments[1]]));', STORAGE_KEYS.userPlaylists, PLAYLIST);
  await openPlaylist(session, PLAYLIST);
  await clickButton(session, PLAY_IN_ORDER);
  await waitForSound(session, 'the playlist to play');
  await sleep(3000);
}

// ---- the host --------------------------------------------------------------------------------
{
  const home = homeWithoutComposition(new TestHome(sink));
  const host = await DrivenHost.start(home, { name: 'bench' });
  try {
    const { session } = host;
    await playTrio(session);
    line('host, window visible (host + web processes)', await cpuOver([host.pid]));
    hostMemory = memoryOf(processTree(host.pid));
    // The same music under each screen a shop may leave open all day: what a screen costs to keep painted.
    for (const view of VIEWS_WHILE_PLAYING) {
      await session.execute(`window.history.pushState({}, '', arguments[0]); window.dispatchEvent(new PopStateEvent('popstate'));`, view);
      await sleep(2000);
      line(`  while ${view} is shown`, await cpuOver([host.pid], viewSeconds));
    }
    await host.closeWindow();
    await waitUntil('the window hidden', async () => !(await host.windowState()).visible);
    await sleep(3000);
    line('host, window hidden', await cpuOver([host.pid]));
  } finally {
    await host.stop();
    home.remove();
  }
}

// ---- the host while it composes -----------------------------------------------------------------
// The same playback with the background composer at work (a fresh home: it starts composing at once). The
// player's share is the host's processes less the composer's thread; the composer's own share and the tracks
// it kept over the measurement follow.
{
  const home = new TestHome(sink);
  const host = await DrivenHost.start(home, { name: 'bench-composing' });
  try {
    const { session } = host;
    await playTrio(session);
    const pids = () => processTree(host.pid);
    const [treeBefore, composerBefore, tracksBefore] = [cpuTicks(pids()), threadTicks(host.pid, 'composer'), composedCount(home)];
    const started = Date.now();
    await sleep(seconds * 1000);
    const elapsed = (Date.now() - started) / 1000;
    const tree = (100 * (cpuTicks(pids()) - treeBefore)) / ticksPerSecond / elapsed;
    const composer = (100 * (threadTicks(host.pid, 'composer') - composerBefore)) / ticksPerSecond / elapsed;
    const kept = composedCount(home) - tracksBefore;
    line('host while composing, playback (less the composer)', tree - composer);
    line('  the composer thread', composer);
    console.log(`${'  tracks kept over the measurement'.padEnd(44)} ${kept} in ${elapsed.toFixed(0)} s (${((kept * 3600) / elapsed).toFixed(0)} an hour at this pace)`);
  } finally {
    await host.stop();
    home.remove();
  }
}

// ---- Chromium --app on the same files ---------------------------------------------------------
{
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.mp3': 'audio/mpeg', '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml' };
  const server = createServer((req, res) => {
    let path = join(dist, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!path.startsWith(dist) || !existsSync(path) || statSync(path).isDirectory()) path = join(dist, 'index.html');
    res.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  // playwright-core is a CommonJS package installed under web/: required, not imported, so that its exports
  // are the module's own (an import by path gives only a default export).
  const { chromium } = createRequire(join(root, 'web', 'package.json'))('playwright-core');
  const profile = mkdtempSync(join(tmpdir(), 'bench-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: false,
    env: { ...process.env, PULSE_SERVER: sink.server },
    args: [`--app=${origin}/`, '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
  });
  try {
    const page = context.pages()[0] ?? (await context.waitForEvent('page'));
    // From the next navigation on, the first-run guidance is behind this shop.
    await asReturningShop(context);
    await page.evaluate(([key, value]) => localStorage.setItem(key, JSON.stringify([value])), [STORAGE_KEYS.userPlaylists, PLAYLIST]);
    await page.goto(`${origin}/playlist/${PLAYLIST.id}`);
    await page.getByRole('button', { name: PLAY_IN_ORDER }).first().click();
    await page.waitForFunction(() => [...document.querySelectorAll('audio[data-deck]')].some((d) => !d.paused && d.currentTime > 1));
    await sleep(3000);
    // Every Chromium process of this profile (the browser and its helpers).
    const browserPids = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number).filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile);
      } catch {
        return false;
      }
    });
    line('Chromium --app, window visible', await cpuOver(browserPids));
    chromiumMemory = memoryOf(browserPids.flatMap((pid) => processTree(pid)));
  } catch (error) {
    console.log(`Chromium --app: not measured (${error.message.split('\n')[0]})`);
  } finally {
    await context.close();
    server.close();
  }
}

// ---- a bare WebKitGTK window playing the same first file the way the decks do -------------------
// What WebKitGTK itself costs to play: one web view, the file fetched through its scheme and played from a
// `blob:` address through the decks' audio graph (two elements, their gains, the master high-pass, gain and
// analyser), with the host's settings for a machine without a GPU. The host cannot go under it.
{
  const bare = process.env.CALMERIA_BENCH_BARE_WEB_VIEW ?? '';
  if (!existsSync(bare)) {
    console.log(`bare WebKitGTK window: not measured (${bare || 'CALMERIA_BENCH_BARE_WEB_VIEW'} is missing)`);
  } else {
    // A page that plays the file in a loop; the catalogue's folder of audio files is served beside it.
    const page = mkdtempSync(join(tmpdir(), 'bench-bare-'));
    const folder = TRIO[0].file.split('/')[1];
    symlinkSync(join(dist, folder), join(page, folder));
    writeFileSync(
      join(page, 'index.html'),
      `<!doctype html><body><script>
const [a, b] = [document.createElement('audio'), document.createElement('audio')];
a.loop = true;
document.body.append(a, b);
const ctx = new AudioContext({ latencyHint: 'playback', sampleRate: 48000 });
const [gainA, gainB, highpass, master, analyser] = [ctx.createGain(), ctx.createGain(), ctx.createBiquadFilter(), ctx.createGain(), ctx.createAnalyser()];
gainB.gain.value = 0;
highpass.type = 'highpass';
highpass.frequency.value = 5;
analyser.fftSize = 256;
ctx.createMediaElementSource(a).connect(gainA);
ctx.createMediaElementSource(b).connect(gainB);
gainA.connect(highpass);
gainB.connect(highpass);
highpass.connect(master);
master.connect(analyser);
analyser.connect(ctx.destination);
fetch(${JSON.stringify(TRIO[0].file)}).then((r) => r.blob()).then((blob) => { a.src = URL.createObjectURL(blob); a.play(); });
</script>`,
    );
    const viewer = spawn(bare, [page, 'calmeria://localhost/'], {
      env: { ...process.env, PULSE_SERVER: sink.server, ...BARE_WEB_VIEW_ENV },
      stdio: 'ignore',
    });
    const streams = () => spawnSync('pactl', [`--server=${sink.server}`, 'list', 'short', 'sink-inputs'], { encoding: 'utf8' }).stdout ?? '';
    const playing = await waitUntil('the bare window to play', () => streams().trim() !== '', { timeoutMs: 20_000 }).then(() => true, () => false);
    if (playing) {
      await sleep(3000);
      line('bare WebKitGTK window, playing one file', await cpuOver([viewer.pid]));
      floorMemory = memoryOf(processTree(viewer.pid));
    } else console.log('bare WebKitGTK window: not measured (no stream reached the sound server)');
    viewer.kill('SIGTERM');
    await new Promise((r) => (viewer.exitCode !== null ? r() : viewer.once('exit', r)));
    rmSync(page, { recursive: true, force: true });
  }
}

// ---- the floor: a native decoder into the same sound server ----------------------------------
{
  const file = join(root, 'web', 'public', TRIO[0].file);
  const decoder = spawn('sh', ['-c', `sox "${file}" -t raw -r 48000 -c 2 -e signed -b 16 - repeat 5 | pacat --raw --rate=48000 --channels=2 --format=s16le`], {
    env: { ...process.env, PULSE_SERVER: sink.server },
    stdio: 'ignore',
  });
  await sleep(2000);
  line('native decoder (sox | pacat)', await cpuOver([decoder.pid]));
  decoder.kill('SIGKILL');
  for (const pid of processTree(decoder.pid)) try { process.kill(pid, 'SIGKILL'); } catch {}
}

// ---- memory after the playing window, host against Chromium ---------------------------------------
console.log(`--- memory after ${seconds} s of playback (every process of each)`);
if (hostMemory) memoryLine('host (host + web + network processes)', hostMemory);
if (chromiumMemory) memoryLine('Chromium --app', chromiumMemory);
if (floorMemory) memoryLine('bare WebKitGTK window (floor)', floorMemory);
if (hostMemory && chromiumMemory) {
  const ratio = (field) => `${(hostMemory[field] / chromiumMemory[field]).toFixed(2)}×`;
  console.log(
    `host / Chromium --app: private ${ratio('private')}, anonymous ${ratio('anonymous')}, RSS ${ratio('rss')}, PSS ${ratio('pss')} (target ≤ 0.50×)`,
  );
}
if (floorMemory && chromiumMemory) {
  const ratio = (over, under, field) => `${(over[field] / under[field]).toFixed(2)}×`;
  console.log(`bare WebKitGTK window / Chromium --app: private ${ratio(floorMemory, chromiumMemory, 'private')}, ` +
    `anonymous ${ratio(floorMemory, chromiumMemory, 'anonymous')} (the floor of the row above)`);
  if (hostMemory) console.log(`host / bare WebKitGTK window: private ${ratio(hostMemory, floorMemory, 'private')}, ` +
    `anonymous ${ratio(hostMemory, floorMemory, 'anonymous')}`);
}
sink.stop();
process.exit(0);
