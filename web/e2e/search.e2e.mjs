// The search palette in a real browser: Ctrl+K from anywhere, type, choose with the keyboard alone; a track
// plays on the player's decks, a playlist opens its page, Escape gives the focus back.

import { check, test } from './fixtures.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

async function acknowledged(context) {
  await context.addInitScript(() => localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true'));
}

/** The addresses of the decks that play and whose time moves on. */
async function waitForSound(page) {
  await page.waitForFunction(() => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused && a.currentTime > 0.2), null, {
    timeout: 15000,
  });
  return page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].filter((a) => !a.paused).map((a) => a.getAttribute('src')));
}

async function openPalette(page) {
  await page.keyboard.press('Control+k');
  const dialog = page.getByRole('dialog', { name: 'Recherche' });
  await dialog.waitFor();
  return dialog;
}

test('Ctrl+K, « velvet », Entrée : le morceau joue seul', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledged(context);
  const page = await newPage('/settings');
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  const dialog = await openPalette(page);
  const field = dialog.getByRole('combobox');
  check(await field.evaluate((element) => element === document.activeElement), 'the field is not focused');
  await page.keyboard.type('velvet');
  await dialog.getByRole('option', { name: '🎵 Velvet Hours — Calmeria AI', selected: true }).waitFor();
  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'detached' });
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/urban.mp3'), `playing: ${JSON.stringify(playing)}`);
  await page.getByRole('region', { name: 'Lecteur audio' }).getByText('Velvet Hours').first().waitFor();
  check(page.url().endsWith('/settings'), `the page changed: ${page.url()}`);
});

test('Ctrl+K, « cafe », flèche bas, Entrée : la playlist s’ouvre', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledged(context);
  const page = await newPage('/');
  await page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
  const dialog = await openPalette(page);
  await page.keyboard.type('cafe');
  // Accents do not matter: the track comes first, then the playlist of the same name.
  await dialog.getByRole('option', { name: '🎵 Café du Matin — Calmeria AI', selected: true }).waitFor();
  await page.keyboard.press('ArrowDown');
  await dialog.getByRole('option', { name: '📀 Café du Matin', selected: true }).waitFor();
  await page.keyboard.press('Enter');
  await page.waitForURL(/\/playlist\/cafe-matin$/);
  await page.getByRole('heading', { level: 1, name: 'Café du Matin' }).waitFor();
  check((await dialog.count()) === 0, 'the palette stayed open');
});

test('Échap ferme la palette et rend le focus ; Ctrl+K la rouvre vide', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledged(context);
  const page = await newPage('/');
  const explorer = page.getByRole('link', { name: 'Explorer' });
  await explorer.focus();
  const dialog = await openPalette(page);
  await page.keyboard.type('qwxv');
  await dialog.getByText('Aucun résultat pour "qwxv"').waitFor();
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  await page.waitForFunction(() => document.activeElement?.textContent === 'Explorer');
  await openPalette(page);
  check((await page.getByRole('combobox').inputValue()) === '', 'the query survived the closing');
  await page.getByText('Tapez pour rechercher...').waitFor();
  await page.keyboard.press('Control+k');
  await dialog.waitFor({ state: 'detached' });
});
