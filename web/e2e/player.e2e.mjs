// The player controller in real headless Chromium with real audio: a three-track playlist through two
// crossfades of the real engine. Run alone with `npm run test:e2e -- e2e/player.e2e.mjs` from web/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { startAudioHarness, tonePath } from './support/audioHarness.mjs';

let harness;
test.beforeAll(async () => {
  // The providers' packages are converted for the page like React is.
  harness = await startAudioHarness({
    prebundle: [
      'react-dom',
      'sonner',
      '@tanstack/react-query',
      'zustand',
      'zustand/middleware',
      'zustand/vanilla',
      '@trpc/client',
      'superjson',
    ],
  });
});
test.afterAll(async () => {
  await harness?.close();
});

test('a three-track playlist crosses twice and ends on its last entry with the right records', async () => {
  const page = await harness.openPage();
  await page.evaluate(async () => {
    window.playerPage = await import('/e2e/support/playerPage.js');
  });
  const files = [tonePath('five-a.wav'), tonePath('five-b.wav'), tonePath('five-c.wav')];
  await page.evaluate((options) => window.playerPage.startPlayer(options), { files, crossfade: 1.5 });
  await page.evaluate(() => window.playerPage.waitFor((p) => p.log.completions === 2, 25000));
  // The last track has settled on its deck once the former deck stands still.
  await page.evaluate(() => window.playerPage.waitFor((p) => p.engine.idleElement.paused && !p.engine.activeElement.paused, 3000));
  const r = await page.evaluate(() => window.playerPage.report());
  await page.close();

  assert.equal(r.index, 2);
  assert.equal(r.currentTrackId, 3);
  assert.equal(r.isPlaying, true);
  assert.equal(r.activeSource, files[2]);
  assert.equal(r.activePaused, false, 'the last track is not playing');
  assert.equal(r.idlePaused, true, 'the former deck was not released');

  // Each finished track is recorded once as complete, in order.
  assert.deepEqual(
    r.playback.map((e) => [e.trackId, e.action, e.skipReason, e.completed]),
    [
      [1, 'complete', 'natural_end', true],
      [2, 'complete', 'natural_end', true],
    ],
  );
  for (const e of r.playback) {
    assert.equal(e.sessionId, 'session-e2e');
    // Each tone crossfades 1.6 s before its 5 s end.
    assert.ok(e.playedMs > 3000 && e.playedMs <= 5000, `played ${e.playedMs} ms`);
  }
  // Every track that became current after the start was reported as played.
  assert.deepEqual(
    r.usage.filter(([name]) => name === 'track_played').map(([, p]) => p.track_id),
    [1, 2, 3],
  );
  assert.deepEqual(
    r.usage.filter(([name]) => name === 'track_skipped'),
    [],
  );
  // Only the view's start writes the history.
  assert.deepEqual(r.history, [1]);
});

test('through the providers and decks: play opens the gate, and next in the middle of a crossfade leaves one deck playing', async () => {
  const page = await harness.openPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  const files = [tonePath('five-a.wav'), tonePath('five-b.wav'), tonePath('five-c.wav')];
  await page.evaluate(async (list) => {
    const { mountPlayerApp } = await import('/e2e/support/playerApp.tsx');
    mountPlayerApp(
      list.map((file, i) => ({
        id: i + 1,
        title: `Ton ${i + 1}`,
        artist: 'Banc',
        genre: 'lofi',
        subgenre: '',
        duration: 5,
        bpm: 90,
        energy: 3,
        key: 'C',
        camelot: '8B',
        brightness: 0.5,
        file,
        cover: '',
      })),
    );
  }, files);
  const state = page.getByTestId('state');
  const decks = () =>
    page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].map((a) => ({ src: a.getAttribute('src'), paused: a.paused })));

  // Nothing sounds until someone presses play: once the player and its two decks are up, none plays.
  await page.waitForFunction(
    () =>
      document.querySelectorAll('audio[data-deck]').length === 2 &&
      document.querySelector('[data-testid="state"]')?.textContent === 'rien:pause',
  );
  assert.ok(
    (await decks()).every((d) => d.paused),
    'a deck plays before the gate opened',
  );

  await page.getByRole('button', { name: 'Lecture' }).click();
  await page.waitForFunction(() => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused));
  assert.equal(await state.textContent(), '0:Ton 1:lecture');

  // With the default 3 s crossfade, five-second tones start crossing after 1.9 s.
  await page.waitForFunction(() => [...document.querySelectorAll('audio[data-deck]')].every((a) => !a.paused), null, { timeout: 5000 });
  await page.getByRole('button', { name: 'Piste suivante' }).click();
  // The skip is over when the second tone is current and only one deck still plays.
  await page.waitForFunction(
    () =>
      document.querySelector('[data-testid="state"]')?.textContent === '1:Ton 2:lecture' &&
      [...document.querySelectorAll('audio[data-deck]')].filter((a) => !a.paused).length === 1,
    null,
    { timeout: 5000 },
  );
  assert.equal(await state.textContent(), '1:Ton 2:lecture');
  const after = await decks();
  const playing = after.filter((d) => !d.paused);
  assert.equal(playing.length, 1, `decks: ${JSON.stringify(after)}`);
  assert.equal(playing[0].src, files[1]);
  // The other deck keeps what it played: the next file is handed to a deck only when it starts (a deck
  // left loaded and paused for a whole track stalls in the desktop web view when it is started later).
  // Which of the two it kept depends on whether next came before or after the curves began.
  assert.ok([files[0], files[1]].includes(after.find((d) => d.paused).src), `decks: ${JSON.stringify(after)}`);
  assert.deepEqual(problems, []);
  await page.close();
});
