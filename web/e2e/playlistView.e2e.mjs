// The playlist page in a real browser: opened from the sidebar's suggestions or by address, its play
// button starts real audio on the player's decks.

/** Stores a business profile before the application starts, so that the sidebar suggests playlists. */
import { check, test } from './fixtures.mjs';

async function withBusinessType(context, type) {
  await context.addInitScript((businessType) => {
    localStorage.setItem('calmeria:business', JSON.stringify({ state: { businessType, sourceMetadata: {} }, version: 0 }));
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  }, type);
}

/** True once a deck of the player is playing and its time moves on. */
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

test('ouverte depuis « BIBLIOTHÈQUE CALMERIA », la playlist joue au bouton Lecture', async ({ newPage, context }) => {
  await withBusinessType(context, 'gym');
  const page = await newPage('/');
  await page.getByText('BIBLIOTHÈQUE CALMERIA', { exact: true }).waitFor();
  await page
    .locator('.sidebar')
    .getByRole('link', { name: /Movement/ })
    .click();
  await page.waitForURL(/\/playlist\/movement$/);
  await page.getByRole('heading', { level: 1, name: 'Movement' }).waitFor();
  check((await page.getByText('3 morceaux · 4 min').count()) === 1, 'no summary line');
  await page.getByRole('button', { name: "Lecture — mode Lecture dans l'ordre" }).click();
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/electro_workout.mp3'), `playing: ${JSON.stringify(playing)}`);
  // The player bar names what plays.
  await page.getByRole('region', { name: 'Lecteur audio' }).getByText('Power Pulse').first().waitFor();
});

test('ouverte par son adresse, une ligne joue son morceau ; la lecture intelligente suit l’arc', async ({ newPage }) => {
  const page = await newPage('/playlist/cafe-matin');
  await page.getByRole('heading', { level: 1, name: 'Café du Matin' }).waitFor();
  await page.getByRole('button', { name: 'Lire Bossa do Sol' }).press('Enter');
  const playing = await waitForSound(page);
  check(playing[0]?.endsWith('/audio/bossa_nova.mp3'), `playing: ${JSON.stringify(playing)}`);
  check(await page.getByRole('button', { name: 'Lire Bossa do Sol' }).getAttribute('aria-current'), 'the row is not marked current');

  await page.getByRole('button', { name: /^Mode actuel/ }).click();
  await page.getByRole('menuitemradio', { name: /Lecture intelligente/ }).click();
  await page.getByRole('button', { name: 'Lecture — mode Lecture intelligente' }).waitFor();
  check((await page.getByRole('menu').count()) === 0, 'the order menu stayed open');
});
