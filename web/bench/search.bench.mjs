// Search cost per keystroke: the palette's three matchers and the inline bar's results (which build a track
// matcher over the filtered tracks for each query), over the catalogue and synthetic catalogues of 1 000
// and 10 000 tracks. Prints median and p99 per call; nothing here asserts a time.
import { performance } from 'node:perf_hooks';
import { formatMs, summarise, withSourceModules } from './loadSource.mjs';

const QUERIES = ['z', 'ze', 'zen', 'cafe', 'lounge', 'bossa nova', 'velvet hours', 'qwxv', 'Ambiance douce pour bien démarrer la journée'];
const WORDS = ['Café', 'Matin', 'Zen', 'Garden', 'Velvet', 'Hours', 'Groove', 'Night', 'Soleil', 'Dîner', 'Lounge', 'Pulse'];

function syntheticTracks(base, size) {
  return Array.from({ length: size }, (_, i) => ({
    ...base[i % base.length],
    id: i + 1,
    title: `${WORDS[i % WORDS.length]} ${WORDS[(i * 7) % WORDS.length]} ${i}`,
  }));
}

function time(run, rounds) {
  const samples = [];
  for (let round = 0; round < rounds; round += 1) {
    for (const query of QUERIES) {
      const start = performance.now();
      run(query);
      samples.push(performance.now() - start);
    }
  }
  return summarise(samples);
}

function line(label, { median, p99, n }) {
  console.log(`${label.padEnd(44)} median ${formatMs(median).padStart(10)}   p99 ${formatMs(p99).padStart(10)}   (${n} calls)`);
}

await withSourceModules(
  ['/core/tracks.ts', '/ui/search/matchers.ts', '/ui/search/results.ts', '/ui/search/filters.ts'],
  async (catalogue, matchers, results, filters) => {
    const playlists = matchers.createPlaylistMatcher(catalogue.CURATED_PLAYLISTS);
    const genres = matchers.createGenreMatcher(catalogue.GENRES);
    for (const size of [catalogue.TRACKS.length, 1000, 10000]) {
      const tracks = size === catalogue.TRACKS.length ? catalogue.TRACKS : syntheticTracks(catalogue.TRACKS, size);
      const buildStart = performance.now();
      const trackMatcher = matchers.createTrackMatcher(tracks);
      const build = performance.now() - buildStart;
      const rounds = size > 1000 ? 3 : 30;
      console.log(`${size} tracks: track matcher built in ${formatMs(build)}`);
      const palette = { tracks: trackMatcher, playlists, genres };
      line(
        '  palette, one query (3 groups)',
        time((query) => results.paletteResults(palette, query), rounds),
      );
      line(
        '  inline bar, one query, no filter',
        time((query) => results.inlineResults(query, filters.NO_FILTERS, tracks, playlists), rounds),
      );
      const slow = { ...filters.NO_FILTERS, tempo: 'slow' };
      line(
        '  inline bar, one query, "≤90 BPM"',
        time((query) => results.inlineResults(query, slow, tracks, playlists), rounds),
      );
    }
  },
);
