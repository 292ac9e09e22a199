// Reordering the queue drawer with a real pointer and keyboard in headless Chromium: the drawer and the
// player provider from the source tree, the queue read back from the player. Run alone with
// `npm run test:e2e -- e2e/queueReorder.e2e.mjs` from web/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startAudioHarness } from './support/audioHarness.mjs';
import { waitForStillness } from './support/storage.mjs';

const SHOTS = process.env.CALMERIA_QK_SHOTS ?? '/tmp/qk-shots';

let harness;
test.beforeAll(async () => {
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
      'motion/react',
      '@dnd-kit/core',
      '@dnd-kit/sortable',
      '@dnd-kit/utilities',
      'lucide-react',
    ],
  });
});
test.afterAll(async () => {
  await harness?.close();
});

const QUEUE = [1, 2, 3, 4];

async function openDrawer() {
  const page = await harness.openPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.evaluate(async (ids) => {
    window.queuePage = await import('/e2e/support/queuePage.tsx');
    await window.queuePage.mountQueuePage(ids);
  }, QUEUE);
  await page.getByRole('complementary', { name: 'File de lecture' }).waitFor();
  await page.getByText('4 morceaux à venir').waitFor();
  // The slide has ended and the rows stand still.
  await waitForStillness(page, '.queue-drawer');
  return page;
}

const queueIds = (page) => page.evaluate(() => window.queuePage.queueIds());
const grips = (page) => page.getByRole('button', { name: 'Réorganiser' });

/** The drag is over: no row is lifted and the rows stand still again. */
async function dropped(page) {
  await page.locator('.queue-row--dragging').waitFor({ state: 'detached' });
  await waitForStillness(page, '.queue-drawer');
}

async function drag(page, from, to, whileDragging = async () => {}) {
  const start = await from.boundingBox();
  const end = await to.boundingBox();
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  // Past the 6 px threshold, then over the target in steps.
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2 + 10, { steps: 3 });
  await page.mouse.move(end.x + end.width / 2, end.y + end.height / 2, { steps: 12 });
  await page.locator('.queue-row--dragging').waitFor();
  await whileDragging();
  await page.mouse.up();
  await dropped(page);
}

test('the keyboard moves a focused grip: Space, two arrows down, Space', async () => {
  const page = await openDrawer();
  await grips(page).first().focus();
  await page.keyboard.press('Space');
  await page.locator('.queue-row--dragging').waitFor();
  for (let step = 0; step < 2; step++) {
    const before = await page.locator('.queue-row--dragging').boundingBox();
    await page.keyboard.press('ArrowDown');
    // The move must have begun before it can have ended: a row still at its old place is not yet moved.
    await page.waitForFunction((top) => {
      const row = document.querySelector('.queue-row--dragging')?.getBoundingClientRect();
      return row !== undefined && Math.abs(row.top - top) > 1;
    }, before.y);
    await waitForStillness(page, '.queue-row--dragging');
  }
  await page.keyboard.press('Space');
  await dropped(page);
  assert.deepEqual(await queueIds(page), [2, 3, 1, 4]);
  await page.close();
});

test('a pointer drag of the first entry onto the last moves it there', async () => {
  const page = await openDrawer();
  await drag(page, grips(page).first(), grips(page).last(), async () => {
    // The dragged entry is drawn at half opacity above the others.
    const style = await page.locator('.queue-row--dragging').evaluate((row) => getComputedStyle(row));
    assert.equal(style.opacity, '0.5');
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, 'drawer-dragging-1280.png') });
  });
  assert.deepEqual(await queueIds(page), [2, 3, 4, 1]);
  await page.close();
});

test('a drop outside the list changes nothing', async () => {
  const page = await openDrawer();
  const grip = grips(page).first();
  const box = await grip.boundingBox();
  // Far to the left of the drawer, over nothing sortable.
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + 20, { steps: 3 });
  await page.mouse.move(200, 700, { steps: 12 });
  await page.mouse.up();
  await dropped(page);
  assert.deepEqual(await queueIds(page), QUEUE);
  await page.close();
});
