// The explorer and the playlist browser in a real browser: a genre opened from the explorer plays one of
// its tracks; a playlist found through the genre chips plays from its page, and the browser's back button
// comes back to the same filters.

import { check, test } from './fixtures.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

async function skipDisclosure(context) {
  await context.addInitScript(() => localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true'));
}

/** Waits until a deck of the player plays and its time moves on; returns the files playing. */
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

test('un genre ouvert depuis l’Explorer joue son morceau', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await skipDisclosure(context);
  const page = await newPage('/explorer');
  const genres = page.getByRole('region', { name: 'Essentiels par genre' });
  await genres.getByRole('link', { name: 'lounge' }).click();
  await page.waitForURL(/\/explorer\?genre=lounge$/);
  await page.getByRole('heading', { level: 1, name: 'Genre : lounge' }).waitFor();
  check((await page.getByText('2 tracks', { exact: true }).count()) === 1, 'no count line');
  await page
    .getByRole('main')
    .getByRole('button', { name: /^Grand Hotel/ })
    .click();
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/elegant_lounge.mp3'), `playing: ${JSON.stringify(playing)}`);
});

test('une playlist trouvée par ses filtres joue, et le retour retrouve les mêmes filtres', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await skipDisclosure(context);
  const page = await newPage('/playlists');
  await page.getByRole('heading', { level: 1, name: 'Toutes les playlists' }).waitFor();
  await page.getByRole('group', { name: 'Genre' }).getByRole('button', { name: 'Deep house' }).click();
  await page.getByRole('group', { name: 'Type de commerce' }).getByRole('button', { name: 'Salle de sport' }).click();
  await page.getByText('3 playlists · filtrées', { exact: true }).waitFor();
  const filtered = page.url();
  // A reload keeps them (before anything plays: a reloaded page may not resume sound without a gesture).
  await page.reload();
  await page.getByText('3 playlists · filtrées', { exact: true }).waitFor();

  await page.getByRole('link', { name: /Cardio Blast/ }).click();
  await page.waitForURL(/\/playlist\/gym-cardio$/);
  await page.getByRole('heading', { level: 1, name: 'Cardio Blast' }).waitFor();
  await page.getByRole('button', { name: "Lecture — mode Lecture dans l'ordre" }).click();
  const playing = await waitForSound(page);
  check(playing[0]?.endsWith('/audio/electro_workout.mp3'), `playing: ${JSON.stringify(playing)}`);

  await page.goBack();
  await page.getByText('3 playlists · filtrées', { exact: true }).waitFor();
  check(page.url() === filtered, `came back to ${page.url()}, not ${filtered}`);
  const pressed = await page.locator('[aria-pressed="true"]').allTextContents();
  check(JSON.stringify(pressed.sort()) === JSON.stringify(['Deep house', 'Salle de sport']), `pressed chips: ${JSON.stringify(pressed)}`);
  // The music carries on while browsing.
  await waitForSound(page);
});

test('le bouton ▶ d’une carte lance la playlist depuis son premier morceau', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await skipDisclosure(context);
  const page = await newPage('/playlists?q=yoga%20doux');
  await page.getByText('1 playlist · filtrées', { exact: true }).waitFor();
  await page.getByRole('link', { name: /Yoga Doux/ }).hover();
  await page.getByRole('button', { name: 'Lecture Yoga Doux' }).click();
  const playing = await waitForSound(page);
  check(playing[0]?.endsWith('/audio/zen_spa.mp3'), `playing: ${JSON.stringify(playing)}`);
  check(new URL(page.url()).pathname === '/playlists', `left the page: ${page.url()}`);
});
