// The shell in a real browser: the three layouts around 768 px, and the guest start without requests.
import { check, test } from './fixtures.mjs';
import { openWithStorage, storedPlayer } from './support/storage.mjs';

async function visible(locator) {
  return (await locator.count()) > 0 && (await locator.first().isVisible());
}

test('à 767 px : onglets du bas, pas d’en-tête', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.setViewportSize({ width: 767, height: 800 });
  await page.goto(baseUrl + '/');
  await page.getByTestId('bottom-tabs').waitFor();
  check(await page.locator('.app').evaluate((el) => el.classList.contains('is-mobile-refonte')), 'no mobile class');
  check((await page.locator('.mobile-header').count()) === 0, 'the header is rendered');
  check(!(await visible(page.locator('.sidebar'))), 'the sidebar is visible');
  const tabs = await page.getByTestId('bottom-tabs').getByRole('tab').allTextContents();
  check(tabs.join('|') === 'Accueil|Bibliothèque|Programmation|Plus', `tabs: ${tabs.join('|')}`);
  await page.getByRole('tab', { name: 'Bibliothèque' }).click();
  await page.waitForURL(/\/library$/);
  await page.locator('.bottom-tab.active[href="/library"]').waitFor();
  check((await page.locator('.bottom-tab.active').count()) === 1, 'more than one active tab');
});

test('à 768 px : en-tête avec le bouton de navigation, barre latérale en tiroir', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.setViewportSize({ width: 768, height: 800 });
  await page.goto(baseUrl + '/');
  const toggle = page.getByRole('button', { name: 'Ouvrir la navigation' });
  await toggle.waitFor();
  check((await page.getByTestId('bottom-tabs').count()) === 0, 'bottom tabs on a 768 px screen');
  check(!(await visible(page.locator('.sidebar'))), 'the drawer is open at start');
  check((await toggle.getAttribute('aria-expanded')) === 'false', 'aria-expanded is not false');
  await toggle.click();
  await page.getByRole('button', { name: 'Fermer la navigation' }).waitFor();
  await page.locator('.sidebar-wrapper.open').waitFor();
  await page.waitForFunction(() => document.querySelector('.sidebar')?.getBoundingClientRect().left === 0);
  await page.locator('.sidebar-overlay').click({ position: { x: 700, y: 400 } });
  await page.getByRole('button', { name: 'Ouvrir la navigation' }).waitFor();
});

test('à 1024 px : barre latérale en colonne, ni en-tête ni onglets', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  await page.setViewportSize({ width: 1024, height: 800 });
  await page.goto(baseUrl + '/');
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  const box = await page.locator('.sidebar').boundingBox();
  check(box && box.x === 0 && box.width === 280, `sidebar box ${JSON.stringify(box)}`);
  check(!(await visible(page.locator('.mobile-header'))), 'the header is displayed');
  check((await page.getByTestId('bottom-tabs').count()) === 0, 'bottom tabs on a wide screen');
  const main = await page.locator('#main').boundingBox();
  check(main && main.x >= 280, `main starts at ${main?.x}`);
});

test('en mode invité : aucune requête au démarrage ni hors de l’ordinateur, /login reste sur la carte invité', async ({
  newPage,
  baseUrl,
}) => {
  const page = await newPage(null);
  const calls = [];
  const offTheComputer = [];
  page.on('request', (request) => {
    if (['fetch', 'xhr', 'websocket', 'eventsource'].includes(request.resourceType())) calls.push(request.url());
    if (new URL(request.url()).origin !== baseUrl) offTheComputer.push(request.url());
  });
  // A restored track with a cover on the cover host: the default build draws its gradient.
  const track = {
    id: 1,
    title: 'Café du Matin',
    artist: 'Calmeria AI',
    genre: 'jazz-swing',
    subgenre: '',
    duration: 90,
    bpm: 95,
    energy: 35,
    key: 'Bb',
    camelot: '6A',
    brightness: 45,
    file: '/audio/jazz_cafe.mp3',
    cover: 'https://media.calmeria.fr/covers/tracks/1.jpg',
  };
  await openWithStorage(page, baseUrl, '/', { 'calmeria:player': storedPlayer([track]) });
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  await page.getByRole('button', { name: 'Ouvrir le plein écran — Café du Matin' }).waitFor();
  await page.waitForLoadState('networkidle');
  await page.goto(baseUrl + '/login');
  await page.getByText('Mode invité actif — aucune authentification requise.').waitFor();
  await page.waitForLoadState('networkidle');
  check(new URL(page.url()).pathname === '/login', `left /login for ${page.url()}`);
  check(calls.length === 0, `requests at start: ${calls.join(', ')}`);
  check(offTheComputer.length === 0, `requests off the computer: ${offTheComputer.join(', ')}`);
  check((await page.getByLabel('Email professionnel').count()) === 0, 'the sign-in form is shown as the guest');
  check(!(await visible(page.getByTestId('player-host'))), 'the player host is displayed on /login');
});
