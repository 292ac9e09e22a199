// Field mode in the default build (no hosted service), on a phone screen: it says plainly that it is not
// available, asks nothing of any service, and the player bar stays out of sight.

import { check, test } from './fixtures.mjs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const RESULTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results');

test('/field sans service en ligne : le dit clairement, sans barre de lecture', async ({ newPage }) => {
  const page = await newPage('/field');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.getByRole('heading', { name: 'Mode terrain indisponible' }).waitFor();
  check((await page.getByTestId('field-bottom-tabs').count()) === 0, 'no field tabs without a service');
  check(await page.getByTestId('player-host').isHidden(), 'the player bar is hidden on /field');
  await page.screenshot({ path: path.join(RESULTS, 'field-no-service-390.png') });
  await page.getByRole('link', { name: 'Retour à l’accueil' }).click();
  await page.waitForURL((url) => url.pathname === '/');
});

test('?role=field mène au mode terrain', async ({ newPage }) => {
  const page = await newPage('/?role=field');
  await page.getByRole('heading', { name: 'Mode terrain indisponible' }).waitFor();
  await page.waitForURL(/\/field$/);
});
