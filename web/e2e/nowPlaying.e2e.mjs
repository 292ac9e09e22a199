// The full-screen player in a real browser: restored from a stored player state, opened from the bar,
// played, moved by the arrow keys and closed with Escape or a pull down. Screenshots of both layouts go
// to /tmp/np-shots/.
import { check, test } from './fixtures.mjs';
import { mkdirSync } from 'node:fs';
import { openWithStorage, storedPlayer, waitForStillness } from './support/storage.mjs';

const SHOTS = '/tmp/np-shots';

const CAFE = {
  id: 1,
  title: 'Café du Matin',
  artist: 'Calmeria AI',
  genre: 'jazz-swing',
  subgenre: 'Jazz Café',
  duration: 90,
  bpm: 95,
  energy: 35,
  key: 'Bb',
  camelot: '6A',
  brightness: 45,
  file: '/audio/jazz_cafe.mp3',
  cover: '',
};
const DINNER = {
  ...CAFE,
  id: 2,
  title: 'Dîner aux Chandelles',
  genre: 'lounge',
  bpm: 78,
  energy: 25,
  camelot: '7A',
  file: '/audio/lounge_dinner.mp3',
};

/** A stored player state holding the café track, paused at 0 s, in a two-track list. */
async function seedPlayer(page, baseUrl) {
  await openWithStorage(page, baseUrl, '/', { 'calmeria:player': storedPlayer([CAFE, DINNER]) });
  await page.getByRole('navigation', { name: 'Navigation principale' }).or(page.getByTestId('bottom-tabs')).first().waitFor();
}

/** Opens the full screen the way a person does: the bar's title, or the whole mini player on phones. */
async function openFullscreen(page, { phone = false } = {}) {
  const opener = phone
    ? page.getByRole('button', { name: 'Plein écran — Café du Matin' })
    : page.getByRole('button', { name: 'Ouvrir le plein écran — Café du Matin' });
  await opener.click();
  const dialog = page.getByRole('dialog', { name: 'Lecture en cours : Café du Matin' });
  await dialog.waitFor();
  return dialog;
}

/** The full screen has come to rest (its spring, about 0.4 s, is over). */
function settled(page) {
  return waitForStillness(page, '[role="dialog"]');
}

test('plein écran : lecture, curseur qui avance, flèches, Échap ferme', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  // Requests to the service or off the computer, over the whole test.
  const serviceRequests = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.origin !== baseUrl || url.pathname.startsWith('/api/')) serviceRequests.push(request.url());
  });
  await seedPlayer(page, baseUrl);
  const dialog = await openFullscreen(page);

  // Tags and badges as a customer reads them.
  for (const text of ['95 BPM', 'Jazz & Swing', 'Énergie 35/100', 'Camelot 6A', '✓ Usage pro', '✓ IA — AI Act', 'C2PA pending']) {
    await dialog.getByText(text, { exact: true }).waitFor();
  }
  // Without a service the provenance stays pending and is not asked for (checked at the end).

  const slider = dialog.getByRole('slider', { name: 'Position de lecture' });
  check((await slider.getAttribute('aria-valuetext')).startsWith('0:00 sur'), 'not at the start');
  await dialog.getByRole('button', { name: 'Lecture', exact: true }).click();
  await dialog.getByRole('button', { name: 'Pause', exact: true }).waitFor();
  await page.waitForFunction(
    () => {
      const input = document.querySelector('input[aria-label="Position de lecture"]');
      return input && Number(input.value) >= 1.5;
    },
    null,
    { timeout: 15_000 },
  );
  const text = await slider.getAttribute('aria-valuetext');
  check(/^0:0[1-9] sur 1:\d\d$/.test(text), `value text ${text}`);

  // Arrow Right moves 5 s on; Arrow Left brings it back.
  const before = Number(await slider.inputValue());
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(
    (from) => Number(document.querySelector('input[aria-label="Position de lecture"]').value) >= from + 4.5,
    before,
  );
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction((from) => Number(document.querySelector('input[aria-label="Position de lecture"]').value) < from + 4, before);

  // The visualiser is drawn from the analyser: some bar rises above the idle height.
  await page.waitForFunction(
    () => {
      const canvas = document.querySelector('canvas.now-playing__visualiser');
      if (!canvas) return false;
      const pixels = canvas.getContext('2d').getImageData(0, 0, 280, 50).data;
      for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) return true;
      return false;
    },
    null,
    { timeout: 10_000 },
  );

  mkdirSync(SHOTS, { recursive: true });
  await settled(page);
  await page.screenshot({ path: `${SHOTS}/desktop-1280x800.png` });

  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  // Closing keeps the music going.
  check(await page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused)), 'playback stopped');
  check(serviceRequests.length === 0, `requests to a service: ${serviceRequests.join(', ')}`);
});

test('plein écran sur téléphone : une colonne, suivant par la liste', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.setViewportSize({ width: 390, height: 844 });
  await seedPlayer(page, baseUrl);
  const dialog = await openFullscreen(page, { phone: true });
  await settled(page);
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/phone-390x844.png` });

  // Every control fits on the screen.
  for (const name of ['Fermer', 'Précédent', 'Lecture', 'Suivant', 'Ajouter favori', 'Ouvrir la file de lecture']) {
    const box = await dialog.getByRole('button', { name, exact: true }).boundingBox();
    check(box && box.x >= 0 && box.x + box.width <= 390 && box.y + box.height <= 844, `${name} is off screen: ${JSON.stringify(box)}`);
  }

  await dialog.getByRole('button', { name: 'Suivant', exact: true }).click();
  const next = page.getByRole('dialog', { name: 'Lecture en cours : Dîner aux Chandelles' });
  await next.waitFor();

  // A short pull springs back; a long pull down closes.
  const title = await next.getByRole('heading').boundingBox();
  const pull = async (distance) => {
    await page.mouse.move(title.x + 20, title.y + 10);
    await page.mouse.down();
    for (let step = 1; step <= 10; step++) {
      await page.mouse.move(title.x + 20, title.y + 10 + (distance * step) / 10);
      // Paces the drag like a hand (a slower machine only makes it slower): a short pull must stay
      // under the 500 px/s that closes the full screen.
      await page.waitForTimeout(30);
    }
    await page.mouse.up();
  };
  await pull(60);
  await settled(page);
  check(await next.isVisible(), 'a short pull closed the full screen');
  await pull(400);
  await next.waitFor({ state: 'detached' });
});
