// Smart play over synthetic catalogues of 11 to 100 000 tracks: median and p99 per call, the target at
// 10 000 tracks and the growth from 10 000 to 100 000. Prints figures only; nothing here asserts a time.
// Each call is timed twice: on the wall clock, and in processor time of this process, which a machine
// shared with other work disturbs far less.
import { performance } from 'node:perf_hooks';
import { formatMs, summarise, withSourceModules } from './loadSource.mjs';

const SIZES = [11, 1000, 10000, 100000];
/** Medians at 10 000 tracks that the player aims for. */
const TARGET_MS = { pickNextTrack: 0.5, 'generatePlaylist (30)': 10, 'buildMoodArc (4 h)': 10 };

function time(iterations, call) {
  const wall = [];
  const cpu = [];
  for (let i = 0; i < iterations; i++) {
    const cpuStart = process.cpuUsage();
    const start = performance.now();
    call(i);
    wall.push(performance.now() - start);
    const used = process.cpuUsage(cpuStart);
    cpu.push((used.user + used.system) / 1000);
  }
  return { ...summarise(wall), cpuMedian: summarise(cpu).median };
}

await withSourceModules(['/core/smartPlay/index.ts', '/core/smartPlay/syntheticCatalogue.ts'], async (smart, synthetic) => {
  const rows = [];
  for (const size of SIZES) {
    const random = synthetic.seededRandom(size);
    const tracks = synthetic.syntheticCatalogue(size, random);
    const now = Date.now();
    const history = synthetic.syntheticHistory(tracks, 50, now);
    const iterations = size <= 11 ? 5000 : size <= 1000 ? 300 : size <= 10000 ? 60 : 20;
    // Warm the code paths (and the catalogue's index, built once per catalogue) before timing.
    const firstCall = time(1, () => smart.pickNextTrack(tracks[0], history, tracks, { random }));
    time(20, (i) => smart.pickNextTrack(tracks[i % size], history, tracks, { random }));
    rows.push(['index of the catalogue (once)', size, firstCall]);
    rows.push([
      'pickNextTrack',
      size,
      time(iterations, (i) =>
        smart.pickNextTrack(tracks[(i * 7919) % size], history, tracks, {
          businessType: 'restaurant',
          timeOfDay: 'lunch',
          random,
          now,
        }),
      ),
    ]);
    rows.push([
      'generatePlaylist (30)',
      size,
      time(Math.max(8, iterations / 4), () =>
        smart.generatePlaylist(tracks, { businessType: null, timeOfDay: 'afternoon', maxTracks: 30 }),
      ),
    ]);
    rows.push(['buildMoodArc (4 h)', size, time(Math.max(8, iterations / 4), () => smart.buildMoodArc(tracks, 'bar', 4))]);
  }
  console.log('function                       tracks  median wall   p99 wall   median CPU   calls');
  for (const [name, size, s] of rows) {
    console.log(
      `${name.padEnd(30)} ${String(size).padStart(6)} ${formatMs(s.median).padStart(12)} ${formatMs(s.p99).padStart(10)} ${formatMs(s.cpuMedian).padStart(12)} ${String(s.n).padStart(7)}`,
    );
  }
  const row = (name, size) => rows.find(([n, s]) => n === name && s === size)[2];
  const ratio = (value, target) => `${(value / target).toFixed(2)}×`;
  console.log('\nat 10 000 tracks         target     median wall (ratio)   median CPU (ratio)   growth to 100 000, CPU (linear: 10×)');
  for (const [name, target] of Object.entries(TARGET_MS)) {
    const at10k = row(name, 10000);
    const growth = row(name, 100000).cpuMedian / at10k.cpuMedian;
    console.log(
      `${name.padEnd(24)} ${`≤ ${formatMs(target)}`.padStart(10)} ${`${formatMs(at10k.median)} (${ratio(at10k.median, target)})`.padStart(21)} ${`${formatMs(at10k.cpuMedian)} (${ratio(at10k.cpuMedian, target)})`.padStart(20)}   ${growth.toFixed(1)}×`,
    );
  }
});
