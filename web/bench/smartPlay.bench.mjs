// Smart play over synthetic catalogues of 11, 1 000 and 10 000 tracks: median and p99 per call.
// Prints figures only; nothing here asserts a time.
import { performance } from 'node:perf_hooks';
import { formatMs, summarise, withSourceModules } from './loadSource.mjs';

const CAMELOT = Array.from({ length: 24 }, (_, i) => `${(i % 12) + 1}${i < 12 ? 'A' : 'B'}`);
const GENRES = ['jazz-swing', 'lounge', 'bossa-nova', 'ambient', 'chill', 'indie', 'edm', 'deep-house', 'rnb'];
const ARTISTS = ['Calmeria AI', 'Calmeria AI', 'Calmeria AI', 'Still Corners', 'Guest One', 'Guest Two'];

/** A small deterministic generator (mulberry32), so every run times the same catalogues. */
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function catalogue(size, random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  return Array.from({ length: size }, (_, i) => {
    const genre = pick(GENRES);
    return {
      id: i + 1,
      artist: pick(ARTISTS),
      genre,
      subgenre: `${genre}-${Math.floor(random() * 4)}`,
      bpm: 60 + Math.floor(random() * 80),
      energy: Math.floor(random() * 100),
      camelot: pick(CAMELOT),
    };
  });
}

function time(iterations, call) {
  const samples = [];
  for (let i = 0; i < iterations; i++) {
    const start = performance.now();
    call(i);
    samples.push(performance.now() - start);
  }
  return summarise(samples);
}

await withSourceModules(['/core/smartPlay/index.ts'], async (smart) => {
  const rows = [];
  for (const size of [11, 1000, 10000]) {
    const random = seeded(size);
    const tracks = catalogue(size, random);
    const now = Date.now();
    const history = tracks.slice(0, Math.min(50, size)).map((t, i) => ({ trackId: t.id, playedAt: now - i * 240000 }));
    const iterations = size <= 11 ? 5000 : size <= 1000 ? 300 : 40;
    // Warm the code paths before timing.
    time(20, (i) => smart.pickNextTrack(tracks[i % size], history, tracks, { random }));

    rows.push([
      'pickNextTrack',
      size,
      time(iterations, (i) =>
        smart.pickNextTrack(tracks[i % size], history, tracks, {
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
      time(Math.max(10, iterations / 4), () =>
        smart.generatePlaylist(tracks, { businessType: null, timeOfDay: 'afternoon', maxTracks: 30 }),
      ),
    ]);
    rows.push([
      'buildMoodArc (4 h)',
      size,
      time(Math.max(10, iterations / 4), () => smart.buildMoodArc(tracks, 'bar', 4)),
    ]);
  }
  console.log('function                 tracks      median         p99   calls');
  for (const [name, size, s] of rows) {
    console.log(
      `${name.padEnd(24)} ${String(size).padStart(6)} ${formatMs(s.median).padStart(11)} ${formatMs(s.p99).padStart(11)} ${String(s.n).padStart(7)}`,
    );
  }
});
