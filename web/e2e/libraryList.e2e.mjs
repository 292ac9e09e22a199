// The library's track list with a history of 500 entries in headless Chromium: only the rows in view (and
// five beyond each edge) are in the document however far the list is scrolled, rows taller than the
// 56 px estimate are measured, and every scroll step finds its rows drawn. Prints how long each step took
// to draw (figures only). Run alone with `npm run test:e2e -- e2e/libraryList.e2e.mjs` from web/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { startAudioHarness } from './support/audioHarness.mjs';

let harness;
test.beforeAll(async () => {
  harness = await startAudioHarness({ prebundle: ['@tanstack/react-virtual', 'lucide-react'] });
});
test.afterAll(async () => {
  await harness?.close();
});

const ROWS = 500;

/** What the list holds now: the drawn positions, and the row under the middle of the visible part. */
const listState = (page) =>
  page.evaluate(() => {
    const list = document.querySelector('[role="list"]');
    const box = list.getBoundingClientRect();
    const drawn = [...list.querySelectorAll('[role="listitem"]')].map((row) => Number(row.getAttribute('aria-posinset')));
    const atMiddle = document.elementFromPoint(box.left + 100, box.top + box.height / 2)?.closest('[role="listitem"]');
    return {
      height: box.height,
      scrollTop: list.scrollTop,
      scrollHeight: list.scrollHeight,
      drawn,
      middle: atMiddle ? Number(atMiddle.getAttribute('aria-posinset')) : null,
    };
  });

test('a history of 500 entries keeps only the rows in view in the document while it scrolls', async () => {
  const page = await harness.openPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.evaluate(async (count) => {
    const module = await import('/e2e/support/trackListPage.tsx');
    module.mountTrackList(count);
  }, ROWS);
  await page.getByRole('list', { name: '500 pistes' }).waitFor();
  await page.getByRole('button', { name: 'Lire Titre 1', exact: true }).waitFor();

  let state = await listState(page);
  assert.equal(state.height, 600);
  assert.equal(state.drawn[0], 1);
  assert.ok(state.drawn.length < 25, `drawn at the top: ${state.drawn.length}`);
  // Rows with their play date are taller than the estimate; the measured ones make the list longer.
  const rowHeight = await page.evaluate(() => document.querySelector('[role="listitem"]').getBoundingClientRect().height);
  assert.ok(rowHeight > 56, `row height ${rowHeight}`);

  const list = page.getByRole('list', { name: '500 pistes' });
  await list.hover();
  const stepMs = [];
  let steps = 0;
  let mostDrawn = state.drawn.length;
  while (state.scrollTop + state.height < state.scrollHeight - 1 && steps < 400) {
    const before = state.scrollTop;
    const started = await page.evaluate(() => performance.now());
    await page.mouse.wheel(0, 400);
    await page.waitForFunction((previous) => document.querySelector('[role="list"]').scrollTop !== previous, before);
    // Two frames: the scroll event, then the rows it asked for.
    const drawnAt = await page.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))),
    );
    stepMs.push(drawnAt - started);
    state = await listState(page);
    steps += 1;
    mostDrawn = Math.max(mostDrawn, state.drawn.length);
    assert.ok(state.middle !== null, `nothing drawn in view at scrollTop ${state.scrollTop}`);
    assert.ok(state.drawn.includes(state.middle), `row ${state.middle} under the middle is not among ${state.drawn}`);
    assert.ok(state.drawn.length < 25, `drawn at scrollTop ${state.scrollTop}: ${state.drawn.length}`);
    const contiguous = state.drawn.every((position, i) => i === 0 || position === state.drawn[i - 1] + 1);
    assert.ok(contiguous, `drawn rows are not contiguous: ${state.drawn}`);
  }
  await page.getByRole('button', { name: `Lire Titre ${ROWS}`, exact: true }).waitFor();
  assert.equal(state.drawn.at(-1), ROWS);
  assert.equal(await page.getByRole('listitem').count(), state.drawn.length);

  stepMs.sort((a, b) => a - b);
  const median = stepMs[Math.floor(stepMs.length / 2)];
  const worst = stepMs.at(-1);
  console.log(
    `[libraryList] ${steps} wheel steps of 400 px over ${ROWS} rows (${rowHeight.toFixed(1)} px each): ` +
      `wheel to rows drawn (with the test's own round trips) median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms; ` +
      `at most ${mostDrawn} rows in the document`,
  );
});
