// Field mode on a phone (390 × 844, touch) in headless Chromium, from the source tree, against a real tRPC
// server and a company directory on loopback: the nearest prospects first, a swipe right that classifies,
// a swipe left that files "boss absent", a vertical drag that leaves the card alone, the quick add from the
// directory, and the name order when the position is refused. Run alone with `npm run test:e2e -- e2e/field.e2e.mjs`
// from web/; screenshots go to web/test-results/.

import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDirectory, startFieldHarness, startFieldService, swipe } from './support/fieldHarness.mjs';

const RESULTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results');
mkdirSync(RESULTS, { recursive: true });

// The user stands on the Place Bellecour; one degree of latitude is 111 195 m.
const HERE = { latitude: 45.7578, longitude: 4.832 };
const north = (meters) => ({ latitude: HERE.latitude + meters / 111_195, longitude: HERE.longitude });

const PROSPECTS = () => [
  { id: 'b7d0a1c2-0000-4000-8000-000000000001', name: 'Zen Spa', lifecycleStage: 'ENGAGED', city: 'Lyon', ...north(12_345) },
  { id: 'b7d0a1c2-0000-4000-8000-000000000002', name: 'Atelier Coupe', lifecycleStage: 'CHURNED', city: 'Villeurbanne' },
  {
    id: 'b7d0a1c2-0000-4000-8000-000000000003',
    name: 'Coiffure Lou',
    lifecycleStage: 'LEAD',
    city: 'Lyon',
    siret: '12345678900011',
    ...north(850),
  },
  { id: 'b7d0a1c2-0000-4000-8000-000000000004', name: 'Barbier du Rhône', lifecycleStage: 'ACTIVE', city: 'Lyon', ...north(2_400) },
];

const COMPANIES = Array.from({ length: 8 }, (_, n) => ({
  siren: `90000000${n}`,
  nom_complet: `Boutique ${n + 1}`,
  siege: {
    siret: `9000000${n}000010`,
    numero_voie: `${n + 1}`,
    type_voie: 'RUE',
    libelle_voie: 'DE LA BARRE',
    code_postal: '69002',
    libelle_commune: 'LYON',
  },
}));

let harness;
let service;
let directory;
test.beforeAll(async () => {
  harness = await startFieldHarness();
  directory = await startDirectory(COMPANIES);
});
test.afterAll(async () => {
  await directory?.close();
  await harness?.close();
});

async function open(options = {}) {
  service = await startFieldService(PROSPECTS());
  const opened = await harness.openField({ apiOrigin: service.origin, directoryOrigin: directory.origin, geolocation: HERE, ...options });
  return opened;
}

async function done({ page, context, errors }) {
  await context.close();
  await service.close();
  assert.deepEqual(errors, [], 'no console error or page error');
  void page;
}

/** Resolves once `condition` holds (checked every 20 ms), or fails after 5 s. */
async function until(condition) {
  const deadline = Date.now() + 5_000;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const rows = (page) => page.getByTestId('prospect-row');
const rowLabels = (page) => rows(page).evaluateAll((cards) => cards.map((card) => card.getAttribute('aria-label')));

test('le plus proche d’abord ; glisser à droite classe, à gauche « patron absent », vers le bas ne bouge pas la carte', async () => {
  const opened = await open();
  const { page } = opened;
  await page.getByText('4 prospects · triés par distance').waitFor();
  assert.deepEqual(await rowLabels(page), ['Coiffure Lou — Lead', 'Barbier du Rhône — Actif', 'Zen Spa — Engagé', 'Atelier Coupe — Perdu']);
  assert.match(await rows(page).first().innerText(), /Lyon · 850m · 123456789/);
  assert.match(await rows(page).nth(2).innerText(), /Lyon · 12\.3km/);
  await page.screenshot({ path: path.join(RESULTS, 'field-list-390.png') });

  // A vertical drag leaves the card in place; at the top of the list, a pull over 60 px fetches it again.
  const firstCard = rows(page).first();
  const fetches = service.callsTo('salons.list').length;
  await swipe(page, firstCard, 4, 120);
  assert.equal(await firstCard.evaluate((card) => card.style.transform), 'translateX(0px)');
  assert.equal(await page.getByRole('dialog').count(), 0);
  await until(() => service.callsTo('salons.list').length === fetches + 1);
  await page.waitForFunction(() => document.querySelector('.prospect-list__refresh')?.textContent === '');

  // A swipe right over 35 % of the card opens the classification sheet for that prospect.
  service.preview = { lifecycleChange: 'ENGAGED', actions: [{ description: 'Créer une tâche de démo' }] };
  await swipe(page, rows(page).first(), 200);
  const sheet = page.getByRole('dialog', { name: 'Classer le prospect' });
  await sheet.waitFor();
  await sheet.getByText('Coiffure Lou').waitFor();
  await sheet.getByRole('button', { name: 'Pas visité' }).click();
  await sheet.getByRole('button', { name: 'Tournée prévue' }).click();
  await sheet.getByText('Créer une tâche de démo').waitFor();
  await page.screenshot({ path: path.join(RESULTS, 'field-classify-390.png') });
  await sheet.getByRole('button', { name: 'Confirmer' }).click();
  await page.getByText('Statut mis à jour : Tournée prévue').waitFor();
  await sheet.waitFor({ state: 'detached' });
  assert.deepEqual(service.callsTo('salons.confirmStatus'), [
    { salonId: 'b7d0a1c2-0000-4000-8000-000000000003', status: 'A_TOUR_PLANNED' },
  ]);

  // A short swipe (30 %) slides back and does nothing; a long one to the left files "boss absent".
  await swipe(page, rows(page).nth(1), -105);
  await swipe(page, rows(page).nth(1), -200);
  await page.getByText('Barbier du Rhône — Patron absent, à revisiter').waitFor();
  assert.deepEqual(service.callsTo('salons.confirmStatus').slice(1), [
    { salonId: 'b7d0a1c2-0000-4000-8000-000000000004', status: 'E_BOSS_ABSENT_REVISIT' },
  ]);

  // On a desktop window the same screen fills the window.
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: path.join(RESULTS, 'field-list-1280.png') });
  await done(opened);
});

test('ajout rapide : les commerces à 100 m, un choix, la fiche créée', async () => {
  const opened = await open();
  const { page } = opened;
  await page.getByTestId('field-fab').click();
  const sheet = page.getByRole('dialog', { name: 'Nouveau prospect' });
  await sheet.getByText('Commerces dans 100m :').waitFor();
  const choices = sheet.locator('.quick-add__candidate');
  assert.equal(await choices.count(), 6);
  assert.match(await choices.last().innerText(), /Saisir manuellement/);
  assert.match(directory.requests[0], /lat=45\.7578&long=4\.832&radius=1&per_page=10&etat_administratif=A$/);
  await page.screenshot({ path: path.join(RESULTS, 'field-quick-add-390.png') });
  await choices.nth(2).click();
  assert.equal(await sheet.getByPlaceholder('Nom du commerce').inputValue(), 'Boutique 3');
  await sheet.getByPlaceholder('06 00 00 00 00').fill('06 11 22 33 44');
  await sheet.getByText('Chaud').click();
  await page.screenshot({ path: path.join(RESULTS, 'field-quick-add-form-390.png') });
  await sheet.getByRole('button', { name: 'Créer le prospect' }).click();
  await page.getByText('Boutique 3 ajouté !').waitFor();
  await sheet.waitFor({ state: 'detached' });
  const [created] = service.callsTo('salons.create');
  assert.deepEqual(
    { ...created, contactEmail: created.contactEmail.replace(/\d+/, 'N') },
    {
      legalName: 'Boutique 3',
      siret: '90000002000010',
      contactPhone: '06 11 22 33 44',
      contactEmail: 'prospect+N@calmeria.fr',
      source: 'd2d',
    },
  );
  assert.deepEqual(service.callsTo('crmActivities.logD2DVisit'), [{ salonId: service.nextId, subject: 'Création terrain D2D' }]);
  await done(opened);
});

test('position refusée : ordre alphabétique, et la raison dite', async () => {
  const opened = await open({ geolocation: null });
  const { page } = opened;
  await page.getByText('Accès à la position refusé : prospects triés par nom.').waitFor();
  await page.getByText('4 prospects · triés par nom').waitFor();
  assert.deepEqual(await rowLabels(page), ['Atelier Coupe — Perdu', 'Barbier du Rhône — Actif', 'Coiffure Lou — Lead', 'Zen Spa — Engagé']);
  assert.doesNotMatch(await rows(page).nth(2).innerText(), /850m/);

  await rows(page).nth(2).click();
  const detail = page.getByRole('dialog', { name: 'Détail prospect' });
  await detail.getByRole('heading', { name: 'Coiffure Lou' }).waitFor();
  await detail.getByText('Aucune activité.').waitFor();
  await page.screenshot({ path: path.join(RESULTS, 'field-detail-390.png') });
  await detail.getByRole('button', { name: 'Fermer' }).click();
  await detail.waitFor({ state: 'detached' });
  await done(opened);
});
