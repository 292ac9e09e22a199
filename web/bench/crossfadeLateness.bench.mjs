// Crossfade start lateness in headless Chromium over 50 crossfades: how long after the active deck
// crosses its threshold (duration + 0.1 s left) the engine asks for the next file, and how long until
// the incoming deck actually plays. Prints figures only.
import { startAudioHarness, tonePath } from '../e2e/support/audioHarness.mjs';
import { summarise } from './loadSource.mjs';

const CROSSFADES = 50;
const CROSSFADE_S = 0.5;
const FILE_S = 1.2;
const files = Array.from({ length: CROSSFADES }, (_, i) => tonePath(i % 2 === 0 ? 'bench-b.wav' : 'bench-a.wav'));

const harness = await startAudioHarness();
try {
  const page = await harness.openPage();
  await page.evaluate((options) => window.harness.setupEngine(options), {
    firstFile: tonePath('bench-a.wav'),
    nextFiles: files,
    crossfade: CROSSFADE_S,
  });
  await page.evaluate((n) => window.harness.waitFor((b) => b.log.completions.length >= n, 120000), CROSSFADES);
  const log = await page.evaluate(() => window.bench.log);
  await page.close();

  const threshold = FILE_S - (CROSSFADE_S + 0.1);
  // Decks alternate a, b, a… ; the k-th crossfade starts deck b when k is even.
  const detection = [];
  const start = [];
  const starts = log.events.filter((e) => e.type === 'playing');
  for (let k = 0; k < CROSSFADES; k++) {
    const target = k % 2 === 0 ? 'b' : 'a';
    const source = target === 'a' ? 'b' : 'a';
    const started = starts.filter((e) => e.deck === target)[Math.floor(k / 2) + (target === 'a' ? 1 : 0)];
    if (!started) continue;
    // Media time of the outgoing deck past its threshold when the incoming deck started playing.
    start.push((started.position[source] - threshold) * 1000);
  }
  let previousCompletion = 0;
  for (const completion of log.completions) {
    const ask = log.providerCalls.find((c) => c.at > previousCompletion);
    if (ask) detection.push((CROSSFADE_S + 0.1 - ask.left) * 1000);
    previousCompletion = completion.at;
  }
  const show = (label, values) => {
    const s = summarise(values);
    console.log(
      `${label.padEnd(44)} median ${s.median.toFixed(1).padStart(6)} ms   p99 ${s.p99.toFixed(1).padStart(6)} ms   max ${Math.max(...values)
        .toFixed(1)
        .padStart(6)} ms   n=${s.n}`,
    );
  };
  console.log(`crossfades: ${log.completions.length} of ${CROSSFADES}, ${CROSSFADE_S} s each, ${FILE_S} s files`);
  show('threshold crossed → next file asked', detection);
  show('threshold crossed → incoming deck playing', start);
} finally {
  await harness.close();
}
