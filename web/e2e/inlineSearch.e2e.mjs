// The home page's search bar in headless Chromium, from the source tree: chosen from the keyboard alone, the
// query kept in the address and in the recent searches across a reload, garbage under the recent
// searches' key ignored, and French voice input through a stand-in recogniser. Run alone with
// `npm run test:e2e -- e2e/inlineSearch.e2e.mjs` from web/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { startAudioHarness } from './support/audioHarness.mjs';

let harness;
test.beforeAll(async () => {
  harness = await startAudioHarness({ prebundle: ['lucide-react', 'fuse.js'] });
});
test.afterAll(async () => {
  await harness?.close();
});

async function mountBar(page, { fakeSpeech = false } = {}) {
  await page.evaluate(async (speech) => {
    window.searchBarPage = await import('/e2e/support/searchBarPage.tsx');
    if (speech) window.searchBarPage.installFakeSpeech();
    window.searchBarPage.mount();
  }, fakeSpeech);
  const field = page.getByRole('textbox', { name: 'Rechercher' });
  await field.waitFor();
  return field;
}

async function reload(page, options) {
  await page.reload();
  await page.waitForFunction(() => window.harness !== undefined);
  return mountBar(page, options);
}

test('bossa, flèche bas, Entrée : le morceau est choisi, la recherche reste dans l’adresse et les récentes', async () => {
  const page = await harness.openPage();
  let field = await mountBar(page);
  await field.click();
  await page.keyboard.type('bossa');
  await page.getByRole('option', { name: /Bossa do Sol/ }).waitFor();
  await page.keyboard.press('ArrowDown');
  await page.getByRole('option', { name: /Bossa do Sol/, selected: true }).waitFor();
  await page.keyboard.press('Enter');
  assert.deepEqual(await page.evaluate(() => window.searchBarPage.chosen), [{ kind: 'track', id: 3 }]);
  assert.equal(new URL(page.url()).searchParams.get('q'), 'bossa');
  assert.equal(await field.inputValue(), '');
  assert.equal(await page.getByRole('listbox').count(), 0);

  field = await reload(page);
  assert.equal(await field.inputValue(), 'bossa');
  await page.getByRole('button', { name: 'Effacer', exact: true }).click();
  await page.getByText('Recherches récentes').waitFor();
  await page.getByRole('button', { name: 'bossa', exact: true }).waitFor();
  await page.close();
});

test('des déchets sous la clé des recherches récentes sont ignorés', async () => {
  const page = await harness.openPage();
  await page.evaluate(() => localStorage.setItem('calmeria:recent-searches', '{oops'));
  const field = await reload(page);
  await field.click();
  assert.equal(await page.getByText('Recherches récentes').count(), 0);
  await page.keyboard.type('zen');
  await page.getByRole('option', { name: /Zen Garden/ }).waitFor();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('calmeria:recent-searches'))), ['zen']);
  await page.close();
});

test('« Joue de la musique jazz » à la voix cherche « jazz »', async () => {
  const page = await harness.openPage();
  const field = await mountBar(page, { fakeSpeech: true });
  await page.getByRole('button', { name: 'Recherche vocale' }).click();
  await page.getByRole('button', { name: 'Arrêter la recherche vocale' }).waitFor();
  assert.equal(await field.getAttribute('placeholder'), 'Écoute en cours…');
  assert.deepEqual(await page.evaluate(() => window.searchBarPage.recognizerSettings()), {
    lang: 'fr-FR',
    continuous: false,
    interimResults: true,
  });
  await page.evaluate(() => window.searchBarPage.speak('Joue de la musique jazz'));
  await page.getByRole('group', { name: 'Genres' }).getByText('Jazz & Swing').waitFor();
  assert.equal(await field.inputValue(), 'jazz');
  await page.getByRole('button', { name: 'Recherche vocale' }).waitFor();
  await page.close();
});
