// The application's foundation in a real browser: the built page, its public files, and the interface
// state shared between two windows of the same origin.
import { check, test } from './fixtures.mjs';
import { openWithStorage } from './support/storage.mjs';

/** Waits until `predicate` holds in the page, or fails with `message`. */
async function waitInPage(page, predicate, arg, message) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: 10_000 });
  } catch {
    throw new Error(message);
  }
}

test('la page construite s’affiche en français sans erreur de console', async ({ newPage }) => {
  const page = await newPage('/');
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  check((await page.title()) === 'Calmeria', `title is ${await page.title()}`);
  check((await page.getAttribute('html', 'lang')) === 'fr', 'the document language is not fr');
  await page.getByRole('link', { name: 'Accueil Calmeria' }).waitFor();
  // The notice area's display arrives with the first notice: none before, then a live region holding it.
  const noticeArea = page.getByRole('region', { name: /Notifications/ });
  check((await noticeArea.count()) === 0, 'the notice area was loaded before any notice');
  const playerBar = page.getByRole('region', { name: 'Lecteur audio' });
  await page.getByRole('group', { name: 'Movement' }).getByRole('button', { name: 'Lecture Movement' }).click();
  await playerBar.getByRole('button', { name: 'Ajouter à une playlist' }).click();
  await page.getByRole('menuitem', { name: "Ajouter à la file d'attente" }).click();
  await noticeArea.getByText('Ajoutée à la file').waitFor();
  const theme = await page.getAttribute('html', 'data-theme');
  check(theme === 'light' || theme === 'dark', `data-theme is ${theme}`);
  const accent = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--accent-hover').trim());
  check(accent === '#ca8a5e', `--accent-hover is ${accent}`);
});

test('les fichiers publics sont servis tels quels', async ({ newPage, baseUrl }) => {
  const page = await newPage('/');
  const fetchFile = async (path) => {
    const response = await page.request.get(baseUrl + path);
    check(response.ok(), `${path} answered ${response.status()}`);
    return response;
  };
  const manifest = await (await fetchFile('/manifest.json')).json();
  check(manifest.short_name === 'Calmeria' && manifest.icons.length === 3, 'manifest.json is not ours');
  check((await (await fetchFile('/robots.txt')).text()) === 'User-agent: *\nDisallow:\n', 'robots.txt differs');
  check((await (await fetchFile('/_headers')).text()).startsWith('/*\n'), '_headers differs');
  for (const icon of ['/favicon.ico', '/logo192.png', '/logo512.png']) {
    check((await (await fetchFile(icon)).body()).length > 100, `${icon} is empty`);
  }
  const logoLoaded = await page.evaluate(async () => {
    const image = new Image();
    image.src = '/logo512.png';
    await image.decode();
    return image.naturalWidth;
  });
  check(logoLoaded === 512, `logo512.png decodes to ${logoLoaded} px`);
});

test('deux fenêtres partagent l’état de l’interface', async ({ newPage }) => {
  const first = await newPage('/');
  const second = await newPage('/');
  // At 768 px the sidebar is a drawer opened from the header.
  await first.setViewportSize({ width: 768, height: 800 });
  await second.setViewportSize({ width: 768, height: 800 });
  await first.getByRole('button', { name: 'Ouvrir la navigation' }).click();
  await second.getByRole('button', { name: 'Fermer la navigation' }).waitFor({ timeout: 10_000 });

  // Opening a playlist from the sidebar closes the drawer and makes it current in both windows.
  const row = first.locator('.sidebar-row__link').first();
  const href = await row.getAttribute('href');
  await row.click();
  const id = href.replace('/playlist/', '');
  await second.locator(`.sidebar-row__link.active[href="${href}"]`).waitFor({ state: 'attached', timeout: 10_000 });
  await second.getByRole('button', { name: 'Ouvrir la navigation' }).waitFor({ timeout: 10_000 });

  // The playlist last opened is persisted; the open drawer is not.
  await second.reload();
  await second.locator(`.sidebar-row__link.active[href="${href}"]`).waitFor({ state: 'attached' });
  await waitInPage(
    second,
    (expected) => JSON.parse(localStorage.getItem('calmeria:ui') ?? 'null')?.state?.currentPlaylist?.id === expected,
    id,
    'calmeria:ui does not hold the playlist',
  );
  check((await second.getByRole('button', { name: 'Ouvrir la navigation' }).count()) === 1, 'the drawer state was persisted');
});

test('des valeurs illisibles dans le stockage n’empêchent pas le démarrage', async ({ newPage, baseUrl }) => {
  const page = await newPage(null);
  const keys = [
    'calmeria:ui',
    'calmeria:player',
    'calmeria:business',
    'calmeria:settings',
    'calmeria:history',
    'calmeria:liked',
    'calmeria:banned',
    'calmeria:user-playlists',
    'calmeria:liked-playlists',
    'calmeria:onboarded',
    'calmeria:schedule-v1',
    'calmeria:local-zones',
    'calmeria:eq-bands',
  ];
  await openWithStorage(page, baseUrl, '/', Object.fromEntries(keys.map((key, i) => [key, ['{oops', 'null', '42', '[[[]]]'][i % 4]])));
  // An unreadable onboarding record counts as none: the onboarding comes back, and passing it opens the page.
  await page.getByRole('dialog', { name: 'Bienvenue sur Calmeria' }).getByRole('button', { name: 'Passer' }).click();
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  await page.getByText('Aucune playlist', { exact: true }).waitFor();
  const theme = await page.getAttribute('html', 'data-theme');
  check(theme === 'light' || theme === 'dark', `data-theme is ${theme}`);
});
