// The queue drawer and the TV mode in the built application: a restored player with a curated list, the
// drawer opened beside the page, a jump into the list, then the kiosk entered and left with `k` while the
// music keeps playing. Screenshots of each state go to /tmp/qk-shots/ (or $CALMERIA_QK_SHOTS).

import { check, test } from './fixtures.mjs';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openWithStorage, storedPlayer, waitForStillness } from './support/storage.mjs';

const SHOTS = process.env.CALMERIA_QK_SHOTS ?? '/tmp/qk-shots';

const COVER = (id) => `https://media.calmeria.fr/covers/tracks/${id}.jpg?w=300&h=300&fit=crop`;
const track = (id, title, genre, bpm, file) => ({
  id,
  title,
  artist: 'Calmeria AI',
  genre,
  subgenre: '',
  duration: 90,
  bpm,
  energy: 40,
  key: 'C',
  camelot: '8B',
  brightness: 45,
  file,
  cover: COVER(id),
});

/** Part of the catalogue, as the player stores it. */
const LIST = [
  track(1, 'Café du Matin', 'jazz-swing', 95, '/audio/jazz_cafe.mp3'),
  track(2, 'Dîner aux Chandelles', 'lounge', 78, '/audio/lounge_dinner.mp3'),
  track(3, 'Bossa do Sol', 'bossa-nova', 110, '/audio/bossa_nova.mp3'),
  track(4, 'Zen Garden', 'ambient', 65, '/audio/zen_spa.mp3'),
  track(5, 'Soft Afternoon', 'chill', 78, '/audio/chill_soft.mp3'),
];

/** A restored session: the list paused at its first track, a short history, and no first-run screens. */
function restoredSession() {
  const now = Date.now();
  return {
    'calmeria:player': storedPlayer(LIST),
    'calmeria:history': JSON.stringify([
      { trackId: 7, playedAt: now - 60_000 },
      { trackId: 9, playedAt: now - 120_000 },
    ]),
    'calmeria:ai-disclosure-acknowledged-v1': 'true',
    'calmeria:onboarded': JSON.stringify({ businessType: 'cafe', moods: [], completedAt: now }),
    'calmeria:player-tour-completed-v1': String(now),
  };
}

async function shot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await waitForStillness(page);
  await page.screenshot({ path: join(SHOTS, name) });
}

/** Opens the drawer with the player bar's button when the bar offers one, else through the interface store. */
async function openDrawer(page) {
  const button = page.getByRole('button', { name: 'Ouvrir la file de lecture' });
  if ((await button.count()) > 0 && (await button.first().isVisible())) {
    await button.first().click();
    return;
  }
  // The interface store follows the other windows over its broadcast channel; speak as one of them.
  await page.evaluate(() => {
    const channel = new BroadcastChannel('calmeria:ui');
    channel.postMessage({
      sidebarOpen: false,
      searchOpen: false,
      isFullscreen: false,
      isQueueOpen: true,
      currentPlaylist: null,
      showMigrationBanner: false,
      startPlayerTour: false,
    });
    channel.close();
  });
}

/** Seconds into the playing deck (0 when none plays); runs in the page. */
function playingPosition() {
  return Math.max(...[...document.querySelectorAll('audio[data-deck]')].map((a) => (a.paused ? 0 : a.currentTime)));
}

function playingDecks(page) {
  return page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].filter((a) => !a.paused).length);
}

async function waitForMusic(page) {
  try {
    await page.waitForFunction(
      () => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused && a.currentTime > 0.2),
      null,
      {
        timeout: 10_000,
      },
    );
  } catch {
    const decks = await page.evaluate(() =>
      [...document.querySelectorAll('audio[data-deck]')].map((a) => ({
        src: a.getAttribute('src'),
        paused: a.paused,
        time: a.currentTime,
        ready: a.readyState,
        error: a.error?.code,
      })),
    );
    check(false, `no deck is playing: ${JSON.stringify(decks)}`);
  }
}

function flow({ width, height, wide }) {
  return async ({ newPage, baseUrl }) => {
    const page = await newPage(null);
    await page.setViewportSize({ width, height });
    await openWithStorage(page, baseUrl, '/', restoredSession());
    await page.getByTestId('player-host').waitFor({ state: 'attached' });

    // The drawer: what plays now, nothing queued, the rest of the list, the recent tracks.
    await openDrawer(page);
    const drawer = page.getByRole('complementary', { name: 'File de lecture' });
    await drawer.waitFor();
    await drawer.getByText('Aucun morceau en attente').waitFor();
    const now = drawer.getByRole('region', { name: 'En cours de lecture' });
    check((await now.textContent()).includes(LIST[0].title), 'the current track is not shown');
    const upcoming = await drawer.getByTestId('upcoming-list').getByRole('button').allTextContents();
    check(upcoming.length === 4 && upcoming[0].startsWith(LIST[1].title), `upcoming: ${upcoming.join(' | ')}`);
    const recent = await drawer.getByTestId('recent-list').getByRole('listitem').allTextContents();
    check(recent.length === 2 && recent[0].startsWith('Grand Hotel'), `recent: ${recent.join(' | ')}`);
    check(await page.evaluate(() => document.body.classList.contains('queue-open')), 'no queue-open class on the body');

    // Measured once the slide has come to rest.
    await page.waitForFunction(() => {
      const rect = document.querySelector('.queue-drawer').getBoundingClientRect();
      return Math.abs(rect.right - window.innerWidth) < 0.5;
    });
    const box = await drawer.boundingBox();
    if (wide) {
      check(Math.round(box.width) === 360 && Math.round(box.x) === width - 360, `drawer box ${JSON.stringify(box)}`);
      // The page and the player bar move aside for it.
      await page.waitForFunction((w) => document.querySelector('#main').getBoundingClientRect().right <= w - 360 + 0.5, width);
      await page.waitForFunction((w) => document.querySelector('.player-host').getBoundingClientRect().right <= w - 360 + 0.5, width);
    } else {
      check(Math.round(box.width) === width && Math.round(box.x) === 0, `drawer box ${JSON.stringify(box)}`);
    }
    await shot(page, `drawer-${width}.png`);

    // A jump into the list plays its third entry.
    await drawer.getByRole('button', { name: `Lire ${LIST[2].title}` }).click();
    await page.waitForFunction((title) => document.querySelector('#track-announcer')?.textContent.includes(title), LIST[2].title);
    check((await now.textContent()).includes(LIST[2].title), 'the jump did not change the current track');

    await drawer.getByRole('button', { name: 'Fermer la file de lecture' }).click();
    await drawer.waitFor({ state: 'detached' });
    check(!(await page.evaluate(() => document.body.classList.contains('queue-open'))), 'the body class stayed');

    // Music, then the TV mode and back with k: the music never stops.
    await page.evaluate(() => document.activeElement instanceof HTMLElement && document.activeElement.blur());
    await page.keyboard.press(' ');
    await waitForMusic(page);
    await page.keyboard.press('k');
    await page.waitForURL(/\/kiosk$/);
    const kiosk = page.locator('.kiosk');
    await kiosk.waitFor();
    await kiosk.getByRole('heading', { name: LIST[2].title }).waitFor();
    await kiosk.getByTestId('kiosk-bars').waitFor();
    // The genre shows by its name (bossa-nova → Bossa Nova).
    check((await kiosk.getByText(`${LIST[2].bpm} BPM • Bossa Nova`).count()) === 1, 'no tempo and genre line');
    check(!(await page.getByTestId('player-host').isVisible()), 'the player bar shows on the kiosk');
    await shot(page, `kiosk-playing-${width}.png`);
    check((await playingDecks(page)) >= 1, 'the music stopped on the kiosk');

    await page.keyboard.press('k');
    await page.waitForURL((url) => url.pathname === '/');
    const before = await page.evaluate(playingPosition);
    try {
      await page.waitForFunction(
        (from) => Math.max(...[...document.querySelectorAll('audio[data-deck]')].map((a) => (a.paused ? 0 : a.currentTime))) > from + 0.5,
        before,
        { timeout: 10_000 },
      );
    } catch {
      check(false, `the music did not continue after the kiosk (from ${before} s)`);
    }

    // Without a track the kiosk says so. The page that played is closed first: until it is gone it may
    // write the player state again (a deck's last time update), and the storage is shared.
    await page.close();
    const fresh = await newPage(null);
    await fresh.setViewportSize({ width, height });
    await openWithStorage(fresh, baseUrl, '/kiosk', { 'calmeria:player': null });
    await fresh.locator('.kiosk-empty').getByText('Aucune ambiance en cours').waitFor();
    await shot(fresh, `kiosk-empty-${width}.png`);
    await fresh.keyboard.press('Escape');
    await fresh.waitForURL((url) => url.pathname === '/');
  };
}

test('file de lecture et mode TV à 1280 × 800', flow({ width: 1280, height: 800, wide: true }));
test('file de lecture et mode TV à 390 × 844', flow({ width: 390, height: 844, wide: false }));
