// The audio engine in real headless Chromium: two real audio elements playing generated tones through
// the real Web Audio graph. Run alone with `npm run test:e2e -- e2e/audioEngine.e2e.mjs` from web/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { startAudioHarness, tonePath } from './support/audioHarness.mjs';

let harness;
test.beforeAll(async () => {
  harness = await startAudioHarness();
});
test.afterAll(async () => {
  await harness?.close();
});

async function pageWithEngine(options) {
  const page = await harness.openPage();
  await page.evaluate((opts) => window.harness.setupEngine(opts), options);
  return page;
}

const waitInPage = (page, predicateSource, timeoutMs) =>
  page.evaluate(
    ([source, timeout]) => window.harness.waitFor(new Function('bench', `return (${source})(bench)`), timeout),
    [predicateSource, timeoutMs],
  );

test('a 3 s crossfade starts at duration + 0.1 s left, follows equal-power curves, releases the old deck 3.015 s later', async () => {
  const page = await pageWithEngine({
    firstFile: tonePath('five-a.wav'),
    nextFiles: [tonePath('five-b.wav')],
    crossfade: 3,
  });
  await waitInPage(page, '(b) => b.log.curves.length === 2', 8000);
  await page.evaluate(() => window.harness.sampleGains(2900, 50));
  await waitInPage(page, '(b) => b.log.completions.length === 1', 5000);
  const log = await page.evaluate(() => window.bench.log);
  const snapshot = await page.evaluate(() => window.bench.engine.getSnapshot());
  await page.close();

  // The question is first asked once the time left is within 3.1 s, and not much later than that
  // (bounds on lateness leave room for a loaded machine; the benchmark measures it).
  const firstAsk = log.providerCalls[0];
  assert.ok(firstAsk.left <= 3.1 + 1e-6, `asked with ${firstAsk.left} s left`);
  assert.ok(firstAsk.left > 3.1 - 0.3, `asked too late, with ${firstAsk.left} s left`);

  // Deck b starts while deck a has about 3.1 s left.
  const bStarted = log.events.find((e) => e.deck === 'b' && e.type === 'playing');
  assert.ok(bStarted, 'deck b never started');
  const leftAtStart = 5 - bStarted.position.a;
  assert.ok(leftAtStart <= 3.1 + 1e-6 && leftAtStart > 2.7, `deck b started with ${leftAtStart} s left on a`);

  // One start time and one duration for both curves, 1024 equal-power samples each.
  const fadeOut = log.curves.find((c) => c.deck === 'a');
  const fadeIn = log.curves.find((c) => c.deck === 'b');
  assert.equal(fadeOut.startTime, fadeIn.startTime);
  assert.equal(fadeOut.duration, 3);
  assert.equal(fadeIn.duration, 3);
  assert.equal(fadeOut.curve.length, 1024);
  for (const n of [0, 256, 511, 767, 1023]) {
    const x = n / 1023;
    assert.ok(Math.abs(fadeOut.curve[n] - Math.cos((x * Math.PI) / 2)) < 1e-6);
    assert.ok(Math.abs(fadeIn.curve[n] - Math.sin((x * Math.PI) / 2)) < 1e-6);
  }

  // What the audio thread actually applied follows the curves.
  const during = log.samples.filter((s) => s.ctxTime > fadeOut.startTime + 0.05 && s.ctxTime < fadeOut.startTime + 2.9);
  assert.ok(during.length >= 20, `only ${during.length} gain samples`);
  for (const s of during) {
    const x = (s.ctxTime - fadeOut.startTime) / 3;
    // A value lags its context time by at most a render quantum or two.
    assert.ok(Math.abs(s.a - Math.cos((x * Math.PI) / 2)) < 0.05, `gain a ${s.a} at x=${x}`);
    assert.ok(Math.abs(s.b - Math.sin((x * Math.PI) / 2)) < 0.05, `gain b ${s.b} at x=${x}`);
    assert.ok(Math.abs(s.a * s.a + s.b * s.b - 1) < 0.05, 'power not level');
  }

  // The former deck is paused duration × 1000 + 15 ms after the curves were handed over.
  const aPaused = log.pauseCalls.find((e) => e.deck === 'a');
  const releaseMs = aPaused.at - fadeOut.at;
  assert.ok(releaseMs >= 3015 && releaseMs < 3015 + 500, `former deck paused after ${releaseMs} ms`);
  const completionMs = log.completions[0].at - fadeOut.at;
  assert.ok(completionMs >= 3015 && completionMs < 3015 + 500, `completion after ${completionMs} ms`);
  assert.equal(snapshot.activeIdx, 'b');
  assert.equal(snapshot.crossfading, false);
  assert.ok(snapshot.currentTrackUrl.endsWith(tonePath('five-b.wav')));
});

test('a provider with nothing to offer lets the track play out', async () => {
  const page = await pageWithEngine({ firstFile: tonePath('two-a.wav'), nextFiles: [], crossfade: 0.5 });
  await waitInPage(page, "(b) => b.log.events.some((e) => e.deck === 'a' && e.type === 'ended')", 6000);
  const result = await page.evaluate(() => ({
    log: window.bench.log,
    gainA: window.bench.gains.a.gain.value,
    gainB: window.bench.gains.b.gain.value,
    bPaused: window.bench.elements.b.paused,
    snapshot: window.bench.engine.getSnapshot(),
  }));
  await page.close();
  // Asked again and again (every 25 ms in the last 0.6 s), never crossfaded.
  assert.ok(result.log.providerCalls.length >= 10, `asked ${result.log.providerCalls.length} times`);
  assert.equal(result.log.curves.length, 0);
  assert.equal(result.log.completions.length, 0);
  assert.ok(result.bPaused);
  assert.equal(result.gainA, 1);
  assert.equal(result.gainB, 0);
  assert.equal(result.snapshot.activeIdx, 'a');
});

test('skipNow switches to the idle deck at once, at full gain', async () => {
  const page = await pageWithEngine({ firstFile: tonePath('five-a.wav'), nextFiles: [tonePath('five-c.wav')] });
  // Deck a is well into its tone.
  await waitInPage(page, '(b) => b.elements.a.currentTime > 0.3', 3000);
  const before = await page.evaluate(() => performance.now());
  await page.evaluate(() => window.bench.engine.skipNow('/__e2e__/audio/five-b.wav'));
  await waitInPage(page, '(b) => !b.elements.b.paused && b.elements.b.currentTime > 0', 2000);
  // The switch is over once deck a has reported its pause.
  await waitInPage(page, "(b) => b.log.events.some((e) => e.deck === 'a' && e.type === 'pause')", 2000);
  const result = await page.evaluate(() => ({
    log: window.bench.log,
    aPaused: window.bench.elements.a.paused,
    bTime: window.bench.elements.b.currentTime,
    gainA: window.bench.gains.a.gain.value,
    gainB: window.bench.gains.b.gain.value,
    snapshot: window.bench.engine.getSnapshot(),
  }));
  await page.close();
  const bStarted = result.log.events.find((e) => e.deck === 'b' && e.type === 'playing');
  assert.ok(bStarted.at - before < 1000, `deck b started ${bStarted.at - before} ms after the skip`);
  assert.ok(result.aPaused);
  assert.equal(result.gainA, 0);
  assert.equal(result.gainB, 1);
  assert.ok(result.bTime < 1, `deck b at ${result.bTime} s`);
  assert.equal(result.snapshot.activeIdx, 'b');
  assert.equal(result.snapshot.isPlaying, true);
  assert.ok(result.snapshot.currentTrackUrl.endsWith('/five-b.wav'));
  assert.equal(result.log.curves.length, 0);
});

test('no second crossfade starts while one runs, the next one follows its completion', async () => {
  // The incoming file is so short that it is inside the crossfade window from its first moment.
  const page = await pageWithEngine({
    firstFile: tonePath('short-a.wav'),
    nextFiles: [tonePath('short-b.wav'), tonePath('short-a.wav')],
    crossfade: 1.2,
  });
  await waitInPage(page, '(b) => b.log.completions.length === 2', 8000);
  const log = await page.evaluate(() => window.bench.log);
  await page.close();
  // Two crossfades, each handing over one fade-out and one fade-in.
  assert.equal(log.curves.length, 4);
  assert.deepEqual(
    log.curves.map((c) => c.deck),
    ['a', 'b', 'b', 'a'],
  );
  // Between the first crossfade's start and its completion the provider was not asked again.
  const firstStart = log.curves[0].at;
  const firstEnd = log.completions[0].at;
  const asksDuring = log.providerCalls.filter((c) => c.at > firstStart && c.at < firstEnd);
  assert.equal(asksDuring.length, 0, `asked ${asksDuring.length} times during the crossfade`);
  // The second crossfade started right after the first one completed.
  const secondStart = log.curves[2].at;
  assert.ok(secondStart >= firstEnd, 'second crossfade overlapped the first');
  assert.ok(secondStart - firstEnd < 800, `second crossfade ${secondStart - firstEnd} ms after the first`);
});

test('inside the desktop host decks play blob addresses and compare logical paths', async () => {
  const page = await pageWithEngine({
    firstFile: tonePath('two-a.wav'),
    nextFiles: [tonePath('two-b.wav')],
    crossfade: 0.5,
    blobAddresses: true,
  });
  const start = await page.evaluate(() => {
    const { elements, deckSource } = window.bench;
    return {
      src: elements.a.src,
      holds: deckSource.deckHoldsFile(elements.a, '/__e2e__/audio/two-a.wav'),
      holdsOther: deckSource.deckHoldsFile(elements.a, '/__e2e__/audio/two-b.wav'),
      live: deckSource.liveBlobAddressCount(),
    };
  });
  assert.match(start.src, /^blob:/);
  assert.equal(start.holds, true);
  assert.equal(start.holdsOther, false);
  assert.equal(start.live, 1);

  await waitInPage(page, '(b) => b.log.completions.length === 1', 6000);
  const afterFade = await page.evaluate(async () => {
    const { elements, engine, deckSource } = window.bench;
    const oldAddress = elements.a.src;
    // Deck a takes another file: the address of the one it held is no longer needed.
    await deckSource.setDeckSource(elements.a, '/__e2e__/audio/five-c.wav');
    const revoked = await fetch(oldAddress).then(
      () => false,
      () => true,
    );
    return {
      bSrc: elements.b.src,
      snapshotUrl: engine.getSnapshot().currentTrackUrl,
      revoked,
      live: deckSource.liveBlobAddressCount(),
    };
  });
  await page.close();
  assert.match(afterFade.bSrc, /^blob:/);
  assert.equal(afterFade.snapshotUrl, '/__e2e__/audio/two-b.wav');
  assert.equal(afterFade.revoked, true, 'the released address still answers');
  assert.equal(afterFade.live, 2);
});

test('on an iPhone user agent the switch is immediate and completion listeners still run', async () => {
  const page = await pageWithEngine({
    firstFile: tonePath('two-a.wav'),
    nextFiles: [tonePath('two-b.wav')],
    crossfade: 1,
    userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)',
  });
  await waitInPage(page, '(b) => b.log.completions.length === 1', 6000);
  // Until deck a has reported its pause the switch is not over.
  await waitInPage(page, "(b) => b.log.events.some((e) => e.deck === 'a' && e.type === 'pause')", 2000);
  const result = await page.evaluate(() => ({
    log: window.bench.log,
    aPaused: window.bench.elements.a.paused,
    bPlaying: !window.bench.elements.b.paused,
  }));
  await page.close();
  assert.equal(result.log.curves.length, 0);
  assert.ok(result.aPaused);
  assert.ok(result.bPlaying);
  // Deck a was paused with about 1.1 s left, not at its end.
  const aPaused = result.log.events.find((e) => e.deck === 'a' && e.type === 'pause');
  assert.ok(2 - aPaused.position.a > 0.9, `deck a paused at ${aPaused.position.a} s`);
});

test('the equaliser sits between the deck gains and the high-pass and shapes the sound', async () => {
  const page = await harness.openPage();
  const level = (gains, frequency) => page.evaluate((o) => window.harness.equaliserLevel(o), { gains, frequency });
  const bare = await level(null, 1000);
  const flat = await level([0, 0, 0, 0, 0, 0, 0, 0, 0, 0], 1000);
  const boosted = await level([0, 0, 0, 0, 0, 12, 0, 0, 0, 0], 1000);
  const elsewhere = await level([12, 0, 0, 0, 0, 0, 0, 0, 0, 0], 1000);
  await page.close();

  assert.deepEqual(
    boosted.filters.map((f) => [f.type, f.frequency, f.q]),
    [32, 64, 125, 250, 500, 1000, 2000, 4000, 8000, 16000].map((hz) => ['peaking', hz, 1]),
  );
  assert.equal(boosted.filters[5].gain, 12);
  // Flat filters leave the level alone; the signal passes only through the chain (a deck gain
  // still wired to the high-pass would add the dry signal on top).
  assert.ok(Math.abs(flat.rms / bare.rms - 1) < 0.01, `flat ratio ${flat.rms / bare.rms}`);
  const gain = boosted.rms / bare.rms;
  assert.ok(Math.abs(gain - 10 ** (12 / 20)) < 0.1, `+12 dB at 1 kHz gave ×${gain}`);
  assert.ok(Math.abs(elsewhere.rms / bare.rms - 1) < 0.05, 'a 32 Hz boost changed a 1 kHz tone');
});

test('the provider builds one graph for the rendered decks, follows crossfades and closes on removal', async () => {
  const page = await harness.openGraphPage();
  await page.waitForFunction(() => window.probe.graph?.engine != null, null, { timeout: 10000 });
  const built = await page.evaluate(() => ({
    ready: window.probe.graph.graphReady,
    state: window.probe.graph.ctxRef.current.state,
    sampleRate: window.probe.graph.ctxRef.current.sampleRate,
    highpass: window.probe.graph.masterHighpassRef.current.frequency.value,
    fft: window.probe.graph.analyserRef.current.fftSize,
    filters: window.probe.graph.eqFiltersRef.current.length,
    crossfade: window.probe.graph.engine.crossfadeDuration,
  }));
  assert.deepEqual(built, {
    ready: true,
    state: 'running',
    sampleRate: 48000,
    highpass: 5,
    fft: 256,
    filters: 0,
    crossfade: 1,
  });

  // Showing the equaliser controls splices the chain once.
  await page.evaluate(() => window.graphPage.showEqualiser());
  await page.waitForFunction(() => window.probe.graph.eqFiltersRef.current.length === 10);
  await page.evaluate(() => window.probe.equaliser.applyPreset('bar'));
  const firstBand = await page.evaluate(() => window.probe.graph.eqFiltersRef.current[0].gain.value);
  assert.equal(firstBand, 5);

  await page.evaluate(([first, next]) => window.graphPage.playThenCrossfade(first, next), [tonePath('two-a.wav'), tonePath('two-b.wav')]);
  await page.getByText('1', { exact: true }).waitFor({ timeout: 6000 });

  const ctxState = await page.evaluate(async () => {
    const ctx = window.probe.graph.ctxRef.current;
    const closed = new Promise((resolve) => ctx.addEventListener('statechange', () => ctx.state === 'closed' && resolve()));
    window.graphPage.unmount();
    // Closing is asynchronous: wait for the context to say so (or give up after 3 s and report its state).
    await Promise.race([closed, new Promise((resolve) => setTimeout(resolve, 3000))]);
    return ctx.state;
  });
  await page.close();
  assert.equal(ctxState, 'closed');
});
