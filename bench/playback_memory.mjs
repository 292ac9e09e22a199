// Where the memory of the playing host lies: after BENCH_PLAY_SECONDS (default 60) of playback, every
// process of the host (host, web, network) split by mapping — each library, the heap, and the anonymous
// mappings grouped by what they are (thread stacks, the JIT's executable region, large reservations) —
// in MiB of private and anonymous memory, plus the CPU the tree used while playing. Prints figures only.
// Run by bench/playback_memory.sh under Xvfb and a session bus. BENCH_MEMORY_TOP (default 12) sets how
// many mappings are printed per process.
import { readFileSync, readdirSync, readlinkSync, writeFileSync } from 'node:fs';
import { AudioSink, DrivenHost, TestHome, sleep } from '../tests/e2e/harness.mjs';
import { CATALOGUE, PLAY_IN_ORDER, STORAGE_KEYS, clickButton, openPlaylist, waitForSound } from '../tests/e2e/player_page.mjs';
import { processTree } from './process_tree.mjs';

const seconds = Number(process.env.BENCH_PLAY_SECONDS ?? 60);
const top = Number(process.env.BENCH_MEMORY_TOP ?? 12);
const TRIO = CATALOGUE.slice(0, 3);
const PLAYLIST = { id: 'bench-trio', name: 'Trio', description: '', cover: null, trackIds: TRIO.map((t) => t.id), createdAt: 0 };

const cpuTicks = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return sum + Number(fields[11]) + Number(fields[12]);
    } catch {
      return sum;
    }
  }, 0);

/** What an anonymous mapping is, from its size, rights and neighbours. */
function anonymousKind(mapping) {
  const size = mapping.end - mapping.start;
  if (mapping.perms.includes('x')) return '[anon executable: JIT]';
  if (mapping.stackGuard) return '[anon: thread stack]';
  if (size >= 1 << 30) return '[anon: reservation ≥ 1 GiB]';
  if (size >= 64 << 20) return '[anon: 64 MiB–1 GiB]';
  if (size >= 1 << 20) return '[anon: 1–64 MiB]';
  return '[anon: < 1 MiB]';
}

/** The mappings of `pid`, grouped: {name → {private, anonymous, rss}} in KiB. */
function mappingsOf(pid) {
  const groups = new Map();
  const lines = readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n');
  const mappings = [];
  let current = null;
  for (const line of lines) {
    const header = /^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (header) {
      current = { start: parseInt(header[1], 16), end: parseInt(header[2], 16), perms: header[3], path: header[4], fields: {} };
      mappings.push(current);
      continue;
    }
    const field = /^(\w+):\s+(\d+) kB/.exec(line);
    if (field && current) current.fields[field[1]] = Number(field[2]);
  }
  mappings.forEach((mapping, i) => {
    // A thread stack is an anonymous read-write mapping right above a guard page without rights.
    const below = mappings[i - 1];
    mapping.stackGuard = below && below.end === mapping.start && below.perms.startsWith('---') && below.end - below.start === 4096;
    const name = mapping.path ? mapping.path.replace(/^.*\//, '') : anonymousKind(mapping);
    const group = groups.get(name) ?? { private: 0, dirty: 0, anonymous: 0, rss: 0 };
    group.private += (mapping.fields.Private_Clean ?? 0) + (mapping.fields.Private_Dirty ?? 0);
    group.dirty += mapping.fields.Private_Dirty ?? 0;
    group.anonymous += mapping.fields.Anonymous ?? 0;
    group.rss += mapping.fields.Rss ?? 0;
    groups.set(name, group);
  });
  return groups;
}

const mib = (kib) => (kib / 1024).toFixed(1).padStart(6);
const processName = (pid) => readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0].replace(/^.*\//, '');

const sink = await AudioSink.start();
const home = new TestHome(sink);
const host = await DrivenHost.start(home, { name: 'bench-memory' });
try {
  const { session } = host;
  const pids = processTree(host.pid).filter((pid) => {
    try {
      return !/^(bash|sh)$/.test(processName(pid));
    } catch {
      return false;
    }
  });
  // What the page costs to start: the CPU of every process up to the player shown, then for a reload of
  // the page onto a playlist (the page's script compiled and run again, the view drawn).
  const startTicks = cpuTicks(pids);
  await session.execute('localStorage.setItem(arguments[0], JSON.stringify([arguments[1]]));', STORAGE_KEYS.userPlaylists, PLAYLIST);
  const reloadStarted = Date.now();
  await openPlaylist(session, PLAYLIST);
  const reloadMs = Date.now() - reloadStarted;
  const reloadTicks = cpuTicks(pids) - startTicks;
  const loadEvent = await session.execute("return performance.getEntriesByType('navigation')[0].loadEventEnd;");
  console.log(
    `--- start: CPU ${(startTicks * 10).toFixed(0)} ms to the player shown; reload onto a playlist: ` +
      `CPU ${(reloadTicks * 10).toFixed(0)} ms, ${reloadMs} ms to the player shown, load event at ${loadEvent.toFixed(0)} ms`,
  );
  await clickButton(session, PLAY_IN_ORDER);
  await waitForSound(session, 'the playlist to play');
  const before = cpuTicks(pids);
  const started = Date.now();
  await sleep(seconds * 1000);
  const cpu = (cpuTicks(pids) - before) / ((Date.now() - started) / 1000);
  console.log(`--- after ${seconds} s of playback: CPU ${cpu.toFixed(1)} % of a core (host + web + network processes)`);
  const total = { private: 0, dirty: 0, anonymous: 0, rss: 0 };
  for (const pid of pids) {
    let groups;
    try {
      // BENCH_MEMORY_DUMP=dir keeps each process's whole smaps there, to look closer afterwards.
      if (process.env.BENCH_MEMORY_DUMP) {
        const base = `${process.env.BENCH_MEMORY_DUMP}/${processName(pid)}`;
        writeFileSync(`${base}.smaps`, readFileSync(`/proc/${pid}/smaps`));
        const files = readdirSync(`/proc/${pid}/fd`).map((fd) => {
          try {
            return `${fd} ${readlinkSync(`/proc/${pid}/fd/${fd}`)}`;
          } catch {
            return fd;
          }
        });
        writeFileSync(`${base}.fds`, files.join('\n'));
      }
      groups = mappingsOf(pid);
    } catch {
      continue;
    }
    const sum = { private: 0, dirty: 0, anonymous: 0, rss: 0 };
    for (const group of groups.values()) for (const key of Object.keys(sum)) sum[key] += group[key];
    for (const key of Object.keys(total)) total[key] += sum[key];
    console.log(`${processName(pid)} (${pid}): private ${mib(sum.private)} MiB (dirty ${mib(sum.dirty)}), anonymous ${mib(sum.anonymous)} MiB, RSS ${mib(sum.rss)} MiB`);
    const largest = [...groups].sort((a, b) => b[1].private - a[1].private).slice(0, top);
    for (const [name, group] of largest) {
      console.log(`    ${name.slice(0, 44).padEnd(44)} private ${mib(group.private)}  anonymous ${mib(group.anonymous)}`);
    }
  }
  console.log(`all processes: private ${mib(total.private)} MiB (dirty ${mib(total.dirty)}), anonymous ${mib(total.anonymous)} MiB, RSS ${mib(total.rss)} MiB`);
} finally {
  await host.stop();
  home.remove();
  sink.stop();
}
process.exit(0);
