// The library page in a real browser: each tab opened by its address, acted on, and read again after a
// reload; a track played from the library moves time on a deck of the player.
import { check, test } from './fixtures.mjs';
import { catalogueService } from './support/catalogueService.mjs';

// Covers come from the cover host, which is not reachable here; the service's unknown procedures answer 404.
const OFFLINE = /Failed to load resource/;

/** Stores the shop's library before the application starts (first load of the context only). */
async function withLibrary(context, values) {
  await context.addInitScript((stored) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, JSON.stringify(value));
  }, values);
}

/** True once a deck of the player is playing and its time moves on; returns the playing decks' sources. */
async function waitForSound(page) {
  try {
    await page.waitForFunction(
      () => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused && a.currentTime > 0.2),
      null,
      {
        timeout: 15000,
      },
    );
  } catch (error) {
    const decks = await page.evaluate(() =>
      [...document.querySelectorAll('audio[data-deck]')].map((a) => ({
        src: a.getAttribute('src'),
        paused: a.paused,
        time: a.currentTime,
        error: a.error?.code,
      })),
    );
    throw new Error(`no deck plays: ${JSON.stringify(decks)}`, { cause: error });
  }
  return page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].filter((a) => !a.paused).map((a) => a.getAttribute('src')));
}

const panel = (page) => page.getByRole('tabpanel');
const rowTitles = (page) => panel(page).locator('.library-track__title').allTextContents();

test('Mes playlists : une playlist créée s’ouvre depuis la barre latérale ; un favori joue et reste après rechargement', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE);
  await withLibrary(context, {
    'calmeria:liked': [6, 1, 404],
    'calmeria:liked-playlists': ['morning-coffee', 'disparue'],
  });
  const page = await newPage('/library?tab=playlists');
  await page.getByRole('tab', { name: 'Mes playlists', selected: true }).waitFor();
  await page.getByRole('textbox', { name: 'Nom de la nouvelle playlist' }).fill('  Fermeture du soir ');
  await page.getByRole('button', { name: 'Créer', exact: true }).click();
  await page.getByText('Playlist "Fermeture du soir" créée').waitFor();
  const names = await panel(page).locator('.library-playlist__name').allTextContents();
  check(JSON.stringify(names) === JSON.stringify(['Morning Coffee', 'Fermeture du soir']), `rows: ${JSON.stringify(names)}`);

  // Rows do not navigate; the sidebar opens the new playlist.
  await page.locator('.sidebar').getByRole('link', { name: 'Fermeture du soir', exact: true }).click();
  await page.waitForURL(/\/playlist\/[^/]+$/);
  await page.getByRole('heading', { level: 1, name: 'Fermeture du soir' }).waitFor();

  // The sidebar's favourites link lands on the favourites tab; the stale id 404 is not listed.
  await page
    .locator('.sidebar')
    .getByRole('link', { name: /^Favoris/ })
    .click();
  await page.waitForURL(/\/library\?tab=favorites$/);
  await page.getByRole('tab', { name: 'Favoris', selected: true }).waitFor();
  const liked = await rowTitles(page);
  check(JSON.stringify(liked) === JSON.stringify(['Boutique Stroll', 'Café du Matin']), `favourites: ${JSON.stringify(liked)}`);

  await page.getByRole('button', { name: 'Lire Café du Matin' }).click();
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/jazz_cafe.mp3'), `playing: ${JSON.stringify(playing)}`);
  await page.getByRole('button', { name: 'Lire Café du Matin' }).getByRole('img', { name: 'Lecture en cours' }).waitFor();

  // The liked playlist holding the playing track shows it.
  await page.getByRole('tab', { name: 'Mes playlists' }).click();
  await panel(page).locator('.playlist-row-playing', { hasText: 'Morning Coffee' }).waitFor();
  check(page.url().endsWith('/library?tab=favorites'), `a tab click changed the address: ${page.url()}`);

  await page.reload();
  await page.getByRole('tab', { name: 'Favoris', selected: true }).waitFor();
  await page.getByRole('button', { name: 'Lire Café du Matin' }).waitFor();
  await page.getByRole('tab', { name: 'Historique' }).click();
  const history = await rowTitles(page);
  check(JSON.stringify(history) === JSON.stringify(['Café du Matin']), `history after reload: ${JSON.stringify(history)}`);
  await page.getByRole('tab', { name: 'Mes playlists' }).click();
  await panel(page).getByText('Fermeture du soir').waitFor();
});

test('Favoris, Historique, Bannis : retirer, effacer, débannir, puis recharger', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE);
  await withLibrary(context, {
    'calmeria:liked': [8, 1, 4],
    'calmeria:history': [
      { trackId: 2, playedAt: Date.UTC(2026, 10, 3, 12) },
      { trackId: 9999, playedAt: Date.UTC(2026, 10, 2, 12) },
      { trackId: 7, playedAt: Date.UTC(2026, 10, 1, 12) },
    ],
    'calmeria:banned': [5, 10],
  });
  const page = await newPage('/library?tab=favorites');
  await page.getByRole('tab', { name: 'Favoris', selected: true }).waitFor();
  await page.getByRole('button', { name: 'BPM' }).click();
  let titles = await rowTitles(page);
  check(JSON.stringify(titles) === JSON.stringify(['Zen Garden', 'Café du Matin', 'Power Pulse']), `by tempo: ${JSON.stringify(titles)}`);
  await panel(page).getByRole('listitem').filter({ hasText: 'Café du Matin' }).getByRole('button', { name: 'Retirer des favoris' }).click();
  await panel(page).getByText('Café du Matin').waitFor({ state: 'detached' });

  await page.getByRole('tab', { name: 'Historique' }).click();
  titles = await rowTitles(page);
  check(JSON.stringify(titles) === JSON.stringify(['Dîner aux Chandelles', 'Grand Hotel']), `history: ${JSON.stringify(titles)}`);
  await panel(page).getByText('Joué 03/11/2026').waitFor();
  await page.getByRole('button', { name: "Effacer l'historique" }).click();
  await page.getByText('Historique effacé').waitFor();
  await panel(page).getByText("Pas d'historique").waitFor();

  await page.getByRole('tab', { name: 'Bannis' }).click();
  await panel(page).getByRole('listitem').filter({ hasText: 'Soft Afternoon' }).getByRole('button', { name: 'Débannir' }).click();
  await panel(page).getByText('Soft Afternoon').waitFor({ state: 'detached' });

  await page.reload();
  await page.getByRole('tab', { name: 'Favoris', selected: true }).waitFor();
  titles = await rowTitles(page);
  check(JSON.stringify(titles) === JSON.stringify(['Power Pulse', 'Zen Garden']), `favourites after reload: ${JSON.stringify(titles)}`);
  await page.getByRole('tab', { name: 'Historique' }).click();
  await panel(page).getByText("Pas d'historique").waitFor();
  await page.getByRole('tab', { name: 'Bannis' }).click();
  titles = await rowTitles(page);
  check(JSON.stringify(titles) === JSON.stringify(['Velvet Hours']), `banned after reload: ${JSON.stringify(titles)}`);

  await page.goto(page.url().replace(/\?.*$/, '?tab=foo'));
  await page.getByRole('heading', { name: 'Ma bibliothèque' }).waitFor();
  check((await page.getByRole('tab', { selected: true }).count()) === 0, 'a tab is selected for ?tab=foo');
  check((await page.getByRole('tabpanel').count()) === 0, 'a panel shows for ?tab=foo');
});

// The catalogue comes from the hosted service, which the default build (the one these tests serve) has
// not: it asks nothing off the computer. To run it, build with VITE_API_ORIGIN set.
test('Catalogue : épingler, suivre au premier clic malgré l’astuce, dupliquer, et l’épingle tient au rechargement', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  test.skip(true, 'needs a build with a configured service (VITE_API_ORIGIN)');
  allowConsoleError(OFFLINE);
  const day = 86_400_000;
  const service = catalogueService([
    {
      id: 'g1',
      name: 'Brunch du dimanche',
      trackCount: 24,
      generatedAt: new Date(Date.now() - day),
      axes: { businessType: 'restaurant', mood: 'cosy' },
    },
    {
      id: 'g2',
      name: 'Apéro en terrasse',
      trackCount: 18,
      generatedAt: new Date(Date.now() - 2 * day),
      axes: { businessType: 'bar', mood: 'festif' },
    },
    { id: 'g3', name: 'Salon zen', trackCount: 30, generatedAt: new Date(), axes: { businessType: 'restaurant', mood: 'chill' } },
  ]);
  await service.install(context);
  await withLibrary(context, {});
  const page = await newPage('/library');
  const cards = page.getByRole('list', { name: /dans le catalogue$/ });
  await page.getByRole('list', { name: '3 playlists dans le catalogue' }).waitFor();
  const names = () => cards.locator('.library-card__name').allTextContents();
  check(
    JSON.stringify(await names()) === JSON.stringify(['Salon zen', 'Brunch du dimanche', 'Apéro en terrasse']),
    `default order: ${JSON.stringify(await names())}`,
  );

  await page.getByRole('button', { name: 'Épingler Apéro en terrasse' }).click();
  await page.getByRole('button', { name: 'Désépingler Apéro en terrasse' }).waitFor();
  check((await names())[0] === 'Apéro en terrasse', `after pinning: ${JSON.stringify(await names())}`);

  await page.getByRole('button', { name: /^Restaurants/ }).click();
  await page.getByRole('list', { name: '2 playlists dans le catalogue' }).waitFor();

  // The hint shows on hover; the first click both dismisses it and opens the dialog.
  await page.getByRole('button', { name: 'Suivre la playlist Salon zen' }).hover();
  await page.getByText('Cliquez pour ajouter à vos favoris').waitFor();
  await page.getByRole('button', { name: 'Suivre la playlist Salon zen' }).click();
  const dialog = page.getByRole('dialog', { name: 'Ajouter “Salon zen” à votre bibliothèque' });
  await dialog.waitFor();
  await dialog.getByRole('button', { name: 'Suivre', exact: true }).click();
  await page.getByText('"Salon zen" ajoutée à votre bibliothèque').waitFor();
  await dialog.waitFor({ state: 'detached' });

  await page.getByRole('button', { name: 'Suivre la playlist Brunch du dimanche' }).click();
  await dialog
    .or(page.getByRole('dialog', { name: /Brunch du dimanche/ }))
    .first()
    .waitFor();
  const second = page.getByRole('dialog', { name: /Brunch du dimanche/ });
  await second.getByRole('radio', { name: /^Dupliquer/ }).click();
  await second.getByRole('button', { name: 'Dupliquer', exact: true }).click();
  await page.getByText('"Brunch du dimanche (copie)" dupliquée dans votre bibliothèque').waitFor();
  check(
    JSON.stringify(service.state.calls.filter((c) => c !== 'listDefaults')) ===
      JSON.stringify(['pinDefault', 'followDefault', 'duplicateDefault']),
    `calls: ${JSON.stringify(service.state.calls)}`,
  );

  await page.reload();
  await page.getByRole('list', { name: '3 playlists dans le catalogue' }).waitFor();
  check((await names())[0] === 'Apéro en terrasse', `after reload: ${JSON.stringify(await names())}`);
  check((await page.getByText('Cliquez pour ajouter à vos favoris').count()) === 0, 'the dismissed hint came back');
});
