// Runs the real host executable (its automation build) under WebKitWebDriver, each launch with a
// temporary home, a private PulseAudio null sink for its sound, and the host's test control socket
// for what WebDriver cannot reach (the tray's handlers, the window's close button, the window state).
// The tests themselves run under `xvfb-run -a dbus-run-session`; every process started here inherits
// that display and bus.

import { spawn } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, createConnection } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { returningShopScript } from '../../web/e2e/returningShop.mjs';
import { driverReady, Session } from './webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the tests are run by CTest, which sets it)`);
  return value;
}

export const settings = {
  executable: required('CALMERIA_E2E_EXECUTABLE'),
  bundleId: required('CALMERIA_BUNDLE_ID'),
  artefacts: process.env.CALMERIA_E2E_ARTIFACTS ?? join(tmpdir(), 'calmeria-e2e-artifacts'),
  wrapper: join(here, 'host_under_driver.sh'),
  pageRecorder: join(here, 'page_recorder.js'),
};

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls `check` (sync or async) until it returns a truthy value; fails with `description` after `timeoutMs`. */
export async function waitUntil(description, check, { timeoutMs = 20_000, intervalMs = 100 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${description}`);
    await sleep(intervalMs);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function readText(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return null;
  }
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** A temporary home directory with the XDG directories the host uses, and the files it writes there. */
export class TestHome {
  constructor(audio) {
    this.root = mkdtempSync(join(tmpdir(), 'calmeria-e2e-home-'));
    this.home = join(this.root, 'home');
    this.dataHome = join(this.home, 'data');
    this.configHome = join(this.home, 'config');
    this.stateHome = join(this.home, 'state');
    this.audio = audio;
    mkdirSync(this.home, { recursive: true });
  }

  get settingsFile() {
    return join(this.dataHome, settings.bundleId, 'settings.json');
  }
  get autostartEntry() {
    return join(this.configHome, 'autostart', `${settings.bundleId}.desktop`);
  }
  get logFile() {
    return join(this.stateHome, settings.bundleId, 'Calmeria.log');
  }
  get hostSettings() {
    return JSON.parse(readText(this.settingsFile) ?? '{}');
  }
  get log() {
    return readText(this.logFile) ?? '';
  }

  env(extra = {}) {
    const env = {
      ...process.env,
      HOME: this.home,
      XDG_DATA_HOME: this.dataHome,
      XDG_CONFIG_HOME: this.configHome,
      XDG_STATE_HOME: this.stateHome,
      XDG_CACHE_HOME: join(this.home, 'cache'),
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
      PULSE_SERVER: this.audio.server,
      ...extra,
    };
    delete env.XDG_RUNTIME_DIR; // the single-instance lock then lives in this home
    return env;
  }

  remove() {
    rmSync(this.root, { recursive: true, force: true });
  }
}

/** A private PulseAudio server with a null sink: the host's sound goes somewhere, with real timing. */
export class AudioSink {
  static async start() {
    const dir = mkdtempSync(join(tmpdir(), 'calmeria-e2e-pulse-'));
    const sink = new AudioSink(dir, `unix:${join(dir, 'native')}`);
    process.once('exit', () => sink.daemon?.kill('SIGKILL')); // also when a road hangs and the runner gives up
    await sink.spawnDaemon();
    return sink;
  }

  constructor(dir, server) {
    this.dir = dir;
    this.server = server;
    this.daemon = null;
  }

  /** Starts the sound server on this sink's socket and waits until it listens. */
  async spawnDaemon() {
    const socket = join(this.dir, 'native');
    const logFile = join(this.dir, 'pulseaudio.log');
    const output = createWriteStream(logFile, { flags: 'a' });
    const daemon = spawn(
      'pulseaudio',
      [
        '--daemonize=no',
        '--exit-idle-time=-1',
        '--use-pid-file=no',
        '--disallow-module-loading',
        '-n',
        '--load=module-null-sink sink_name=calmeria_e2e',
        `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      ],
      { env: { ...process.env, HOME: this.dir, XDG_RUNTIME_DIR: this.dir, XDG_CONFIG_HOME: this.dir }, stdio: ['ignore', 'pipe', 'pipe'] },
    );
    daemon.stdout.pipe(output);
    daemon.stderr.pipe(output);
    this.daemon = daemon;
    await waitUntil('the PulseAudio null sink', () => existsSync(socket) || daemon.exitCode !== null, { timeoutMs: 15_000 });
    if (daemon.exitCode !== null) throw new Error(`pulseaudio ended: ${readText(logFile)}`);
  }

  /** The sound server dies without warning and a new one takes its socket, as after a crash of the shop's. */
  async restart() {
    const ended = this.daemon;
    if (ended.exitCode === null && ended.signalCode === null) {
      const exit = new Promise((resolve) => ended.once('exit', resolve));
      ended.kill('SIGKILL');
      await exit;
    }
    rmSync(join(this.dir, 'native'), { force: true });
    await this.spawnDaemon();
  }

  stop() {
    this.daemon?.kill('SIGTERM');
    rmSync(this.dir, { recursive: true, force: true });
  }
}

/** The host's test control socket: one command per line, one answer per line (src/shell/gtk/test_hooks.h). */
class ControlChannel {
  static async connect(path) {
    const socket = await waitUntil(`the host's control socket ${path}`, () =>
      existsSync(path)
        ? new Promise((resolve) => {
            const candidate = createConnection(path);
            candidate.once('connect', () => resolve(candidate));
            candidate.once('error', () => resolve(null));
          })
        : null,
    );
    return new ControlChannel(socket);
  }

  constructor(socket) {
    this.socket = socket;
    this.sequence = 0;
    this.waiting = new Map();
    let pending = '';
    socket.setEncoding('utf8');
    socket.on('data', (chunk) => {
      pending += chunk;
      for (let end; (end = pending.indexOf('\n')) >= 0; ) {
        const line = pending.slice(0, end);
        pending = pending.slice(end + 1);
        const [sequence, status, ...rest] = line.split(' ');
        const settle = this.waiting.get(sequence);
        this.waiting.delete(sequence);
        settle?.(status, rest.join(' '));
      }
    });
    socket.on('error', () => {});
  }

  command(verb, argument = '') {
    const sequence = String(++this.sequence);
    return new Promise((resolve, reject) => {
      this.waiting.set(sequence, (status, detail) =>
        status === 'ok' ? resolve(JSON.parse(detail)) : reject(new Error(`${verb}: ${detail}`)),
      );
      this.socket.write(`${sequence} ${verb}${argument ? ` ${argument}` : ''}\n`);
    });
  }

  close() {
    this.socket.destroy();
  }
}

// Launches still running; a runner that gives up on a hung road still ends their processes.
const liveHosts = new Set();
process.on('exit', () => {
  for (const host of liveHosts) host.kill();
});

/**
 * The script run at document start in the page: the recorder, preceded (unless `firstStart`) by the
 * seeding of a returning shop, so that the first-run guidance does not cover the page under test.
 */
function pageScript(runDir, firstStart) {
  const recorder = readFileSync(settings.pageRecorder, 'utf8');
  const path = join(runDir, 'page_script.js');
  writeFileSync(path, firstStart ? recorder : returningShopScript() + recorder);
  return path;
}

/** One launch of the host, started by WebKitWebDriver, with its WebDriver session and control channel. */
export class DrivenHost {
  /** `firstStart`: the page's storage is left empty, as on a new computer (the AI disclosure then shows). */
  static async start(home, { args = [], name, firstStart = false }) {
    const runDir = mkdtempSync(join(tmpdir(), 'calmeria-e2e-run-'));
    const port = await freePort();
    const driverLog = join(runDir, 'driver.log');
    const output = createWriteStream(driverLog);
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: home.env({
        CALMERIA_E2E_EXECUTABLE: settings.executable,
        CALMERIA_E2E_RUN_DIR: runDir,
        CALMERIA_TEST_CONTROL_SOCKET: join(runDir, 'control.sock'),
        CALMERIA_TEST_PAGE_SCRIPT: pageScript(runDir, firstStart),
      }),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    driver.stdout.pipe(output);
    driver.stderr.pipe(output);
    const host = new DrivenHost(name, home, runDir, driver, driverLog);
    liveHosts.add(host);
    try {
      const baseUrl = `http://127.0.0.1:${port}`;
      await waitUntil('WebKitWebDriver', () => driverReady(baseUrl), { timeoutMs: 15_000 });
      host.session = await Session.create(baseUrl, {
        'webkitgtk:browserOptions': { binary: settings.wrapper, args: ['--automation', ...args] },
      });
      host.control = await ControlChannel.connect(join(runDir, 'control.sock'));
      await host.session.waitFor(
        'the player application',
        "return !!window.__calmeriaTestRecord && !!document.querySelector('[data-testid=player-host] audio[data-deck]')",
        { timeoutMs: 30_000 },
      );
    } catch (error) {
      await host.saveArtefacts();
      await host.stop();
      throw error;
    }
    return host;
  }

  constructor(name, home, runDir, driver, driverLog) {
    this.name = name;
    this.home = home;
    this.runDir = runDir;
    this.driver = driver;
    this.driverLog = driverLog;
    this.session = null;
    this.control = null;
  }

  get pid() {
    return Number(readText(join(this.runDir, 'host.pid')));
  }

  /** The host's exit code once it has ended, else null. */
  get exitCode() {
    const text = readText(join(this.runDir, 'host.exit'));
    return text === null ? null : Number(text);
  }

  waitForExit(timeoutMs = 15_000) {
    return waitUntil(`${this.name} to end`, () => this.exitCode !== null, { timeoutMs }).then(() => this.exitCode);
  }

  /** {visible, skipTaskbar, skipPager, accessoryMode, width, height, title} of the main window. */
  windowState() {
    return this.control.command('state');
  }

  /** Chooses the tray menu entry `id` through the same handler as the real menu. */
  trayMenu(id) {
    return this.control.command('tray', id);
  }

  /**
   * Runs `body` (a function body, on one logical line) in the page through the host itself and returns its
   * result: unlike WebDriver's session, this still answers after the web process was replaced.
   */
  evaluate(body) {
    return this.control.command('eval', body.replace(/\s*\n\s*/g, ' '));
  }

  /** A close request on the main window, as its title bar's close button makes. */
  closeWindow() {
    return this.control.command('close');
  }

  /** Saves a screenshot of the page and prints the host's log and the driver's output. */
  async saveArtefacts() {
    mkdirSync(settings.artefacts, { recursive: true });
    if (this.session) {
      try {
        const file = join(settings.artefacts, `${this.name}.png`);
        writeFileSync(file, await this.session.screenshot());
        console.error(`[e2e] screenshot of ${this.name}: ${file}`);
      } catch (error) {
        console.error(`[e2e] no screenshot of ${this.name}: ${error.message}`);
      }
    }
    if (this.session) {
      const page = await this.session
        .execute(`return { decks: [...document.querySelectorAll('audio[data-deck]')].map((d) => ({ deck: d.dataset.deck,
            src: d.getAttribute('src'), paused: d.paused, time: d.currentTime, readyState: d.readyState, error: d.error?.message })),
          player: localStorage.getItem('calmeria:player'), record: window.__calmeriaTestRecord };`)
        .catch((error) => error.message);
      console.error(`[e2e] --- page of ${this.name}\n${JSON.stringify(page, null, 1)}`);
    }
    console.error(`[e2e] --- host log (${this.home.logFile})\n${this.home.log}`);
    console.error(`[e2e] --- driver and host output of ${this.name}\n${readText(this.driverLog) ?? ''}`);
  }

  /** Ends the host and the driver at once. */
  kill() {
    const pid = this.pid;
    if (pid > 0 && alive(pid)) process.kill(pid, 'SIGKILL');
    this.driver.kill('SIGKILL');
  }

  async stop() {
    liveHosts.delete(this);
    this.control?.close();
    if (this.session && this.exitCode === null) await this.session.delete().catch(() => {});
    const pid = this.pid;
    if (pid > 0 && alive(pid)) process.kill(pid, 'SIGKILL');
    this.driver.kill('SIGTERM');
    await waitUntil('WebKitWebDriver to end', () => this.driver.exitCode !== null || this.driver.signalCode !== null, {
      timeoutMs: 5_000,
    }).catch(() => this.driver.kill('SIGKILL'));
    rmSync(this.runDir, { recursive: true, force: true });
  }
}

/** A launch of the host outside WebDriver, as the desktop starts it; output kept for the failure report. */
export function spawnHost(home, args = []) {
  const child = spawn(settings.executable, args, { env: home.env(), stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? `signal ${signal}`)));
  return { child, exited, output: () => output };
}
