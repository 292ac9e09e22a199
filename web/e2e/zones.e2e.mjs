// The zones page in a real browser with the default build (no service): a shop sets up its zones on this
// computer, and finds them as it left them after a reload. Stored garbage never breaks the page.
import { check, test } from './fixtures.mjs';
import { openWithStorage } from './support/storage.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

/** A shop past its onboarding and the AI notice, so that the page is not covered by either. */
async function asReturningShop(context) {
  await context.addInitScript(() => {
    localStorage.setItem('calmeria:onboarded', JSON.stringify({ businessType: 'bar', moods: [], completedAt: Date.now() }));
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  });
}

const storedZones = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:local-zones') ?? 'null'));

async function addZone(page, name) {
  await page.getByRole('button', { name: 'Ajouter une zone' }).click();
  await page.getByPlaceholder('Ex: Terrasse, VIP, Cuisine…').fill(name);
  await page.getByRole('button', { name: 'Créer', exact: true }).click();
  await page.getByRole('article', { name }).waitFor();
}

test('créer, renommer, régler le volume, lancer et supprimer des zones locales : tout reste après un rechargement', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  const page = await newPage('/zones');
  await page.getByRole('heading', { level: 1, name: 'Zones' }).waitFor();
  await page.getByText('Aucune zone. Cliquez sur "Ajouter une zone" pour commencer.').waitFor();

  await addZone(page, 'Terrasse');
  await page.getByText('Zone créée (locale)').waitFor();
  const terrasse = page.getByRole('article', { name: 'Terrasse' });
  check((await terrasse.locator('.zone-badge').textContent()) === 'WEB', 'the device badge is not WEB');
  check((await page.getByRole('button', { name: 'Synchroniser ambiances' }).count()) === 0, 'alignment offered offline');

  await terrasse.getByRole('button', { name: 'Renommer Terrasse' }).click();
  await terrasse.getByRole('textbox').fill('Terrasse VIP');
  await terrasse.getByRole('textbox').press('Enter');
  await page.getByText('Zone renommée').waitFor();
  const vip = page.getByRole('article', { name: 'Terrasse VIP' });
  await vip.getByRole('slider', { name: 'Volume Terrasse VIP' }).fill('0.3');
  await vip.getByText('30%').waitFor();
  await vip.getByRole('button', { name: 'Lecture' }).click();
  await vip.getByRole('button', { name: 'Pause' }).waitFor();

  await addZone(page, 'Cuisine');
  const cuisine = page.getByRole('article', { name: 'Cuisine' });
  await cuisine.getByRole('button', { name: 'Supprimer Cuisine' }).click();
  await page.getByRole('alertdialog', { name: 'Supprimer cette zone ?' }).getByRole('button', { name: 'Annuler' }).click();
  check(await cuisine.isVisible(), 'declining removed the zone');
  await cuisine.getByRole('button', { name: 'Supprimer Cuisine' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer' }).click();
  await page.getByText('Zone supprimée').waitFor();
  await cuisine.waitFor({ state: 'detached' });

  await page.reload();
  await page.getByRole('heading', { level: 1, name: 'Zones' }).waitFor();
  const restored = page.getByRole('article', { name: 'Terrasse VIP' });
  await restored.waitFor();
  check((await page.getByRole('article').count()) === 1, 'the deleted zone came back');
  check((await restored.getByRole('slider').inputValue()) === '0.3', 'volume lost');
  check((await restored.getByRole('button', { name: 'Pause' }).textContent()).includes('En lecture'), 'play state lost');
  const stored = await storedZones(page);
  check(
    Array.isArray(stored) &&
      stored.length === 1 &&
      stored[0].name === 'Terrasse VIP' &&
      stored[0].volume === 0.3 &&
      stored[0].isPlaying === true &&
      stored[0].isLocal === true,
    `stored zones: ${JSON.stringify(stored)}`,
  );
});

test('des zones stockées abîmées (nom de 10 000 caractères, doublons, volume hors bornes) s’affichent sans casser la page', async ({
  newPage,
  context,
  baseUrl,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  const zones = [
    { id: 'long', name: 'L'.repeat(10_000), volume: 5, isPlaying: 'oui' },
    { id: 'long', name: 'Doublon' },
    { name: 'Sans identifiant' },
    'pas un objet',
    { id: 'vide', name: '', deviceType: 'Écran TV' },
  ];
  for (const viewport of [
    { width: 1280, height: 800 },
    { width: 390, height: 844 },
  ]) {
    const page = await newPage('/robots.txt');
    await page.setViewportSize(viewport);
    await openWithStorage(page, baseUrl, '/zones', { 'calmeria:local-zones': JSON.stringify(zones) });
    await page.getByRole('heading', { level: 1, name: 'Zones' }).waitFor();
    await page.getByRole('heading', { level: 2, name: 'Zone sans nom' }).waitFor();
    check((await page.getByRole('article').count()) === 2, `${viewport.width}: not two cards`);
    check((await page.getByText('Doublon').count()) === 0, 'the duplicate id was listed');
    const long = page.getByRole('article', { name: `${'L'.repeat(59)}…` });
    check((await long.getByRole('slider').inputValue()) === '1', 'the volume was not brought back to 100 %');
    const fits = await page.evaluate(() => {
      const main = document.querySelector('.zones-view');
      const cards = [...document.querySelectorAll('.zone-card')];
      const view = main.getBoundingClientRect();
      return {
        pageScrolls: document.documentElement.scrollWidth > window.innerWidth,
        cardsInside: cards.every((card) => card.getBoundingClientRect().right <= view.right + 1),
        tallest: Math.max(...cards.map((card) => card.getBoundingClientRect().height)),
      };
    });
    check(!fits.pageScrolls && fits.cardsInside, `${viewport.width}: the long name breaks the layout ${JSON.stringify(fits)}`);
    check(fits.tallest < 400, `${viewport.width}: a card is ${fits.tallest}px tall`);
    await page.close();
  }
});
