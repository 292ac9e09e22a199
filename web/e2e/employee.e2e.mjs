// The employee screen in the built application: the PIN set, confirmed and checked; failures counted, the
// block after five surviving a reload and lifting after 60 s; the inactivity lock (on Playwright's clock);
// the large controls at both ends of the list; the way to the explorer and back. Screenshots of both
// screens at 1280×800 and 390×844, dark and light, go to /tmp/employee-shots/ (or $CALMERIA_EMPLOYEE_SHOTS).

import { check, test } from './fixtures.mjs';
import { createHash } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openWithStorage, storedPlayer, waitForStillness } from './support/storage.mjs';

const SHOTS = process.env.CALMERIA_EMPLOYEE_SHOTS ?? '/tmp/employee-shots';
const PIN = '2580';

const track = (id, title, genre, bpm, file, cover) => ({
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
  cover,
});

const LIST = [
  track(1, 'Café du Matin', 'jazz-swing', 95, '/audio/jazz_cafe.mp3', null),
  track(2, 'Dîner aux Chandelles', 'lounge', 78, '/audio/lounge_dinner.mp3', null),
  track(3, 'Bossa do Sol', 'bossa-nova', 110, '/audio/bossa_nova.mp3', null),
];

/** No first-run screens over the page. */
function quietStart() {
  const now = Date.now();
  return {
    'calmeria:ai-disclosure-acknowledged-v1': 'true',
    'calmeria:onboarded': JSON.stringify({ businessType: 'cafe', moods: [], completedAt: now }),
    'calmeria:player-tour-completed-v1': String(now),
  };
}

function digest(pin) {
  return createHash('sha256').update(pin, 'utf8').digest('hex');
}

const heading = (page, name) => page.getByRole('heading', { name });
const pinKey = (page, digit) => page.getByRole('button', { name: digit, exact: true });

async function clickPin(page, pin) {
  for (const digit of pin) await pinKey(page, digit).click();
}

async function alertText(page) {
  const alert = page.getByRole('alert').filter({ hasText: /PIN|Bloqué|tentatives|Aucun/ });
  await alert.waitFor();
  return alert.textContent();
}

async function expectAlert(page, text) {
  await page
    .getByRole('alert')
    .filter({ hasText: text })
    .waitFor({ timeout: 5_000 })
    .catch(async () => {
      check(false, `expected the error "${text}", the page shows "${await alertText(page)}"`);
    });
}

async function expectCovering(page) {
  const box = await page.locator('.employee').boundingBox();
  const size = page.viewportSize();
  check(box && box.x === 0 && box.y === 0 && box.width === size.width && box.height === size.height, `screen box ${JSON.stringify(box)}`);
  check(!(await page.getByTestId('player-host').isVisible()), 'the player bar shows');
  check(!(await page.getByRole('navigation', { name: 'Navigation principale' }).isVisible()), 'the sidebar shows');
}

test('PIN : définir, confirmer, vérifier ; cinq échecs bloquent 60 s, même après rechargement', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.clock.install();
  await openWithStorage(page, baseUrl, '/employee', { ...quietStart(), 'calmeria:employee-pin-hash': null });

  // First visit: a confirmation that differs starts over without a word.
  await heading(page, 'Définissez votre PIN').waitFor();
  await expectCovering(page);
  await page.getByRole('button', { name: "Retour à l'accueil" }).waitFor();
  await clickPin(page, '1111');
  await heading(page, 'Confirmez le PIN').waitFor();
  await page.keyboard.type('2222');
  await heading(page, 'Définissez votre PIN').waitFor();
  check((await page.getByRole('alert').count()) === 0, 'a message after a differing confirmation');

  // Set with the pointer, confirm with the keyboard (a slip corrected with Backspace), then unlock.
  await clickPin(page, PIN);
  await heading(page, 'Confirmez le PIN').waitFor();
  await page.keyboard.type('259');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('80');
  await heading(page, 'Saisissez votre PIN').waitFor();
  const stored = await page.evaluate(() => localStorage.getItem('calmeria:employee-pin-hash'));
  check(stored === digest(PIN), `stored digest ${stored}`);
  // With a PIN, the locked screen offers no way out.
  check((await page.getByRole('button', { name: "Retour à l'accueil" }).count()) === 0, 'a way back on the guarded pad');
  await page.keyboard.press('k');
  check(new URL(page.url()).pathname === '/employee', `k left the locked screen for ${page.url()}`);
  await clickPin(page, PIN);
  await page.getByRole('button', { name: 'Verrouiller' }).click();

  // A correct PIN after three failures resets the count.
  for (let n = 1; n <= 3; n += 1) {
    await page.keyboard.type('0000');
    await expectAlert(page, `PIN incorrect (${n}/5)`);
  }
  await page.keyboard.type(PIN);
  await page.getByRole('button', { name: 'Verrouiller' }).click();
  for (let n = 1; n <= 4; n += 1) {
    await clickPin(page, '9999');
    await expectAlert(page, `PIN incorrect (${n}/5)`);
  }
  await clickPin(page, '9999');
  await expectAlert(page, '5 tentatives échouées. Cooldown 60s.');
  const keys = page.locator('.employee-pad__key');
  check((await keys.count()) === 12, 'not twelve keys');
  check((await page.locator('.employee-pad__key:disabled').count()) === 12, 'keys still enabled during the block');

  // A restart within the 60 s keeps the pad disabled; a PIN typed anyway tells the seconds left.
  await page.clock.fastForward(20_000);
  await page.reload();
  await heading(page, 'Saisissez votre PIN').waitFor();
  check((await page.locator('.employee-pad__key:disabled').count()) === 12, 'keys enabled after a reload during the block');
  await page.keyboard.type(PIN);
  const blocked = await alertText(page);
  const seconds = Number(/^Bloqué pendant (\d+)s$/.exec(blocked)?.[1]);
  check(seconds >= 35 && seconds <= 40, `during the block: "${blocked}"`);
  await page.clock.fastForward(41_000);
  await pinKey(page, '1').and(page.locator(':enabled')).waitFor();
  await clickPin(page, PIN);

  await page.getByRole('button', { name: 'Verrouiller' }).waitFor();
  await expectCovering(page);
});

test('verrou après 5 min sans action ; une touche à 4 min 59 s relance les 5 minutes', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.clock.install();
  await openWithStorage(page, baseUrl, '/employee', { ...quietStart(), 'calmeria:employee-pin-hash': digest(PIN) });
  await heading(page, 'Saisissez votre PIN').waitFor();
  await page.keyboard.type(PIN);
  await page.getByRole('button', { name: 'Verrouiller' }).waitFor();
  await page.clock.fastForward('04:59');
  await page.keyboard.press('Shift');
  await page.clock.fastForward('04:59');
  check(await page.getByRole('button', { name: 'Verrouiller' }).isVisible(), 'locked although a key was pressed');
  await page.clock.fastForward(2_000);
  await heading(page, 'Saisissez votre PIN').waitFor();
});

test('commandes : piste précédente absente au début, suivante reste sur la dernière ; Changer d’ambiance puis retour', async ({
  newPage,
  baseUrl,
}) => {
  const page = await newPage(null);
  await openWithStorage(page, baseUrl, '/employee', {
    ...quietStart(),
    'calmeria:employee-pin-hash': digest(PIN),
    'calmeria:player': storedPlayer(LIST, 1),
  });
  await heading(page, 'Saisissez votre PIN').waitFor();
  await page.keyboard.type(PIN);
  const previous = page.getByRole('button', { name: 'Piste précédente' });
  const next = page.getByRole('button', { name: 'Piste suivante' });
  await heading(page, LIST[1].title).waitFor();
  await page.getByText('Calmeria AI · 78 BPM · Lounge').waitFor();

  await previous.click();
  await heading(page, LIST[0].title).waitFor();
  check(await previous.isDisabled(), 'previous is enabled at the start of the list');
  await next.click();
  await next.click();
  await heading(page, LIST[2].title).waitFor();
  await next.click();
  await heading(page, LIST[2].title).waitFor();
  const index = await page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:player')).state.currentTrackIndex);
  check(index === 2, `index after next at the end: ${index}`);

  const like = page.getByRole('button', { name: 'Ajouter aux favoris' });
  await like.click();
  await page.getByRole('button', { name: 'Retirer des favoris', pressed: true }).filter({ hasText: 'Aimée' }).waitFor();

  const volume = page.getByRole('slider', { name: 'Volume' });
  await volume.focus();
  await page.keyboard.press('ArrowLeft');
  await page.getByText('65%', { exact: true }).waitFor();

  await page.getByRole('button', { name: "Changer d'ambiance" }).click();
  await page.waitForURL(/\/explorer$/);
  await page.getByRole('link', { name: /Mode Employé/ }).click();
  await heading(page, 'Saisissez votre PIN').waitFor();
  await page.keyboard.type(PIN);
  await page.getByRole('button', { name: 'Sortir du mode employé' }).click();
  await page.waitForURL((url) => url.pathname === '/');
});

test('captures : pavé et commandes, 1280×800 et 390×844, sombre et clair', async ({ newPage, baseUrl }) => {
  mkdirSync(SHOTS, { recursive: true });
  const page = await newPage(null);
  await openWithStorage(page, baseUrl, '/employee', {
    ...quietStart(),
    'calmeria:employee-pin-hash': digest(PIN),
    'calmeria:player': storedPlayer(LIST, 0),
  });
  for (const scheme of ['dark', 'light']) {
    await page.emulateMedia({ colorScheme: scheme });
    for (const [width, height] of [
      [1280, 800],
      [390, 844],
    ]) {
      await page.setViewportSize({ width, height });
      await heading(page, 'Saisissez votre PIN').waitFor();
      await page.keyboard.type('0000');
      await page.getByRole('alert').waitFor();
      await waitForStillness(page);
      await page.screenshot({ path: join(SHOTS, `pad-${width}-${scheme}.png`) });
      await page.keyboard.type(PIN);
      await page.getByRole('button', { name: 'Verrouiller' }).waitFor();
      await waitForStillness(page);
      await page.screenshot({ path: join(SHOTS, `unlocked-${width}-${scheme}.png`) });
      const theme = await page.getAttribute('html', 'data-theme');
      check(theme === scheme, `data-theme ${theme} under a ${scheme} preference`);
      await page.getByRole('button', { name: 'Verrouiller' }).click();
    }
  }
});
