// The player controller in real headless Chromium with real audio: a three-track playlist through two
// crossfades of the real engine. Run alone with `node e2e/player.e2e.mjs` from web/.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { startAudioHarness, tonePath } from './support/audioHarness.mjs';

let harness;
before(async () => {
  harness = await startAudioHarness();
});
after(async () => {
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
  // Let the last track settle on its deck.
  await page.waitForTimeout(300);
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
  assert.deepEqual(r.usage.filter(([name]) => name === 'track_skipped'), []);
  // Only the view's start writes the history.
  assert.deepEqual(r.history, [1]);
});
