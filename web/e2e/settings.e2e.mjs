// The settings page in a real browser: what a shop changes there is applied at once and is still there
// after a reload.

import { check, test } from './fixtures.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

/** A shop past its onboarding and the AI notice, so that the page is not covered by either. */
async function asReturningShop(context) {
  await context.addInitScript(() => {
    localStorage.setItem('calmeria:onboarded', JSON.stringify({ businessType: 'bar', moods: [], completedAt: Date.now() }));
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  });
}

async function appearance(page) {
  return page.evaluate(() => ({
    theme: document.documentElement.getAttribute('data-theme'),
    accent: document.documentElement.style.getPropertyValue('--accent'),
    hover: document.documentElement.style.getPropertyValue('--accent-hover'),
  }));
}

test('thème, accent, crossfade et bande d’égaliseur changés restent après un rechargement', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  const page = await newPage('/settings');
  await page.getByRole('heading', { level: 1, name: 'Paramètres' }).waitFor();

  await page.getByLabel('Thème').selectOption('light');
  await page.getByRole('button', { name: 'Couleur #06b6d4' }).click();
  await page.getByLabel('Crossfade : 3s').fill('7');
  await page.getByText('Crossfade : 7s').waitFor();
  await page.getByLabel('Preset :').selectOption('restaurant');
  await page.getByLabel('1kHz: -1 dB').fill('3.5');
  await page.getByText('+3.5dB').waitFor();

  const before = await appearance(page);
  check(
    before.theme === 'light' && before.accent === '#06b6d4' && before.hover === '#0098b6',
    `applied at once: ${JSON.stringify(before)}`,
  );

  await page.reload();
  await page.getByRole('heading', { level: 1, name: 'Paramètres' }).waitFor();
  const after = await appearance(page);
  check(after.theme === 'light' && after.accent === '#06b6d4', `after reload: ${JSON.stringify(after)}`);
  check((await page.getByRole('button', { name: 'Couleur #06b6d4' }).getAttribute('class')).includes('active'), 'swatch not active');
  check((await page.getByLabel('Thème').inputValue()) === 'light', 'theme choice lost');
  check((await page.getByLabel('Crossfade : 7s').inputValue()) === '7', 'crossfade lost');
  check((await page.getByLabel('Preset :').inputValue()) === 'custom', 'preset not custom');
  check((await page.getByLabel('1kHz: +3.5 dB').inputValue()) === '3.5', '1 kHz band lost');
  // The bands around the moved one keep the preset's gains.
  check((await page.getByLabel('500Hz: -1 dB').inputValue()) === '-1', '500 Hz band changed');
  check((await page.getByLabel('32Hz: +3 dB').inputValue()) === '3', '32 Hz band changed');
});

test('un réglage illisible en stockage revient à sa valeur par défaut', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  await context.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      localStorage.setItem('calmeria:settings', '{"theme":"sepia","crossfadeDuration":"long","accentColor":"rouge"');
      sessionStorage.setItem('seeded', '1');
    }
  });
  const page = await newPage('/settings');
  await page.getByRole('heading', { level: 1, name: 'Paramètres' }).waitFor();
  check((await page.getByLabel('Thème').inputValue()) === 'auto', 'theme not back to auto');
  await page.getByText('Crossfade : 3s').waitFor();
  const shown = await appearance(page);
  check(shown.accent === '#e8a87c', `accent: ${JSON.stringify(shown)}`);
});
