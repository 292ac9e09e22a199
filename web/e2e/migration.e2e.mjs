// The one-time library migration in a real browser: two windows of the application starting together
// migrate once, the reorganisation notice leads to the library with the seeded playlists, and a like sends
// nothing anywhere in the default build.

import { check, test } from './fixtures.mjs';

const MIGRATION_LOCK = 'calmeria:library-migration';
const OUTCOME_LINE = '[libraryMigration] outcome:';
// Covers come from the cover host, which is not reachable here.
const OFFLINE = /Failed to load resource/;

const USER_PLAYLISTS = [{ id: 'pl-1', name: 'Ouverture', description: '', cover: null, trackIds: [3, 5], createdAt: 1 }];

/** Stores a café that onboarded before the reorganisation, from a static page that runs no application. */
async function storeOldCafe(page, baseUrl) {
  await page.goto(`${baseUrl}/robots.txt`);
  await page.evaluate((userPlaylists) => {
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
    localStorage.setItem('calmeria:onboarded', JSON.stringify({ businessType: 'cafe', moods: ['calme'], completedAt: 1 }));
    localStorage.setItem('calmeria:user-playlists', JSON.stringify(userPlaylists));
    localStorage.setItem('calmeria:liked', '[6,1]');
    localStorage.setItem('calmeria:migration-version', 'pas un nombre');
  }, USER_PLAYLISTS);
}

/** Resolves once `predicate` holds, checking every 50 ms, or fails after `ms`. */
async function until(predicate, what, ms = 15_000) {
  const start = Date.now();
  while (!(await predicate())) {
    if (Date.now() - start > ms) throw new Error(`${what}: not reached in ${ms} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Collects the migration outcome line each page logs. */
function watchOutcomes(pages) {
  const outcomes = [];
  for (const page of pages) {
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith(OUTCOME_LINE)) outcomes.push(text.slice(OUTCOME_LINE.length).trim());
    });
  }
  return outcomes;
}

test('deux fenêtres qui démarrent ensemble migrent la bibliothèque une seule fois, sans rien perdre', async ({
  baseUrl,
  newPage,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE);
  const storagePage = await newPage(null);
  await storeOldCafe(storagePage, baseUrl);

  const windows = [await newPage(null), await newPage(null)];
  const outcomes = watchOutcomes(windows);
  await Promise.all(windows.map((page) => page.goto(`${baseUrl}/`)));
  await until(() => outcomes.length === 2, 'both migration outcomes');
  check(JSON.stringify([...outcomes].sort()) === '["already_migrated","applied"]', `outcomes: ${JSON.stringify(outcomes)}`);

  const stored = await storagePage.evaluate(() => ({
    version: localStorage.getItem('calmeria:migration-version'),
    likedPlaylists: JSON.parse(localStorage.getItem('calmeria:liked-playlists')),
    userPlaylists: JSON.parse(localStorage.getItem('calmeria:user-playlists')),
    liked: localStorage.getItem('calmeria:liked'),
  }));
  check(stored.version === '2', `version ${stored.version}`);
  check(
    JSON.stringify(stored.likedPlaylists) === '["morning-coffee","modern-days","zen-wellness"]',
    `liked playlists ${JSON.stringify(stored.likedPlaylists)}`,
  );
  check(JSON.stringify(stored.userPlaylists) === JSON.stringify(USER_PLAYLISTS), `user playlists ${JSON.stringify(stored.userPlaylists)}`);
  check(stored.liked === '[6,1]', `liked tracks ${stored.liked}`);

  // The window that migrated tells the shop and keeps the migration to itself while it is open.
  const migrated = windows[outcomes.indexOf('applied')];
  await migrated.getByRole('status').filter({ hasText: 'Nous avons réorganisé votre bibliothèque.' }).waitFor();
  const held = await storagePage.evaluate(
    async (name) => (await navigator.locks.query()).held.filter((lock) => lock.name === name).length,
    MIGRATION_LOCK,
  );
  check(held === 1, `migration lock held ${held} times`);

  // Once every window is closed, a later start finds the library migrated.
  for (const page of windows) await page.close();
  const next = await newPage(null);
  const nextOutcome = watchOutcomes([next]);
  await next.goto(`${baseUrl}/`);
  await until(() => nextOutcome.length === 1, 'the outcome of a later start');
  check(nextOutcome[0] === 'already_migrated', `later start: ${nextOutcome[0]}`);
});

test('la notification « En savoir plus » ouvre la bibliothèque avec les playlists semées et ne revient pas', async ({
  baseUrl,
  newPage,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE);
  const page = await newPage(null);
  await storeOldCafe(page, baseUrl);
  const serviceCalls = [];
  page.on('request', (request) => {
    if (new URL(request.url()).pathname.startsWith('/api/')) serviceCalls.push(request.url());
  });
  await page.goto(`${baseUrl}/`);

  const notice = page.locator('main').getByRole('status').filter({ hasText: 'Nous avons réorganisé votre bibliothèque.' });
  await notice.getByRole('button', { name: 'En savoir plus sur la réorganisation' }).click();
  await page.waitForURL(/\/library$/);
  await notice.waitFor({ state: 'detached' });

  await page.getByRole('tab', { name: 'Mes playlists' }).click();
  const names = await page.getByRole('tabpanel').locator('.library-playlist__name').allTextContents();
  for (const name of ['Morning Coffee', 'Modern Days', 'Zen Wellness', 'Ouverture']) {
    check(names.includes(name), `library playlists: ${JSON.stringify(names)}`);
  }

  // A like in the default build stays on the computer.
  await page.goto(`${baseUrl}/playlist/morning-coffee`);
  const likeButton = page.getByRole('button', { name: /^Ajouter .* aux favoris$/ }).first();
  const title = (await likeButton.getAttribute('aria-label')).replace(/^Ajouter (.*) aux favoris$/, '$1');
  await likeButton.click();
  await page
    .getByRole('button', { name: `Retirer ${title} des favoris` })
    .first()
    .waitFor();
  const dismissedAt = await page.evaluate(() => localStorage.getItem('calmeria:migration-banner-dismissed-at'));
  check(/^\d+$/.test(dismissedAt ?? ''), `dismissed at ${dismissedAt}`);

  await page.reload();
  await page.getByRole('heading', { level: 1, name: 'Morning Coffee' }).waitFor();
  check((await page.getByText('Nous avons réorganisé votre bibliothèque.').count()) === 0, 'the notice came back');
  check(serviceCalls.length === 0, `service calls: ${serviceCalls.join(', ')}`);
});
