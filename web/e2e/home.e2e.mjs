// The home page in a real browser: one click on "Reprenez l'écoute" or on a recent track starts real audio
// on the player's decks; the guest build asks the hosted service for nothing.

import { check, test } from './fixtures.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

async function acknowledgeDisclosure(context) {
  await context.addInitScript(() => localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true'));
}

/** Every request the page sends to the hosted service's RPC endpoint. */
function watchServiceCalls(page) {
  const calls = [];
  page.on('request', (request) => {
    if (request.url().includes('/api/trpc')) calls.push(request.url());
  });
  return calls;
}

/** Waits until a deck plays and its time moves on; returns the files of the playing decks. */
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

test("« Reprenez l'écoute » : le ▶ d'une carte lance la musique", async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledgeDisclosure(context);
  const page = await newPage('/');
  const serviceCalls = watchServiceCalls(page);
  await page.getByRole('heading', { level: 1, name: /👋$/ }).waitFor();
  const resume = page.locator('[data-tour="resume-listening"]');
  // A new shop resumes with the first curated playlists; Movement is the sixth.
  await resume.getByRole('group', { name: 'Movement' }).getByRole('button', { name: 'Lecture Movement' }).click();
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/electro_workout.mp3'), `playing: ${JSON.stringify(playing)}`);
  await page.getByRole('region', { name: 'Lecteur audio' }).getByText('Power Pulse').first().waitFor();
  // The play entered the history: Movement now leads the section.
  await page.waitForFunction(
    () => document.querySelector('[data-tour="resume-listening"] [role="group"]')?.getAttribute('aria-label') === 'Movement',
  );
  check(page.url().endsWith('/'), `left the home page: ${page.url()}`);
  check((await page.getByTestId('made-for-you-shelf').count()) === 0, 'a shelf is shown without a service');
  check(serviceCalls.length === 0, `service calls: ${JSON.stringify(serviceCalls)}`);
});

test('« Derniers morceaux ajoutés » : une ligne joue son morceau', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledgeDisclosure(context);
  const page = await newPage('/');
  const latest = page.locator('section', { has: page.getByRole('heading', { level: 2, name: 'Derniers morceaux ajoutés' }) });
  const rows = latest.getByRole('button');
  await rows.first().waitFor();
  check((await rows.count()) === 8, `rows: ${await rows.count()}`);
  await latest.getByRole('button', { name: /Bossa do Sol/ }).click();
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/bossa_nova.mp3'), `playing: ${JSON.stringify(playing)}`);
  await page.getByRole('region', { name: 'Lecteur audio' }).getByText('Bossa do Sol').first().waitFor();
});

test('la carte « Hôtel » filtre les playlists ; le ▶ d’une playlist l’ouvre et la joue', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledgeDisclosure(context);
  const page = await newPage('/');
  await page.getByRole('button', { name: 'Hôtel', exact: true }).click();
  const row = page.locator('section', { has: page.getByRole('heading', { level: 2, name: 'Playlists pour votre hôtel' }) });
  await row.waitFor();
  const cards = row.getByRole('button', { name: /^Ouvrir la playlist / });
  check((await cards.count()) === 4, `cards: ${await cards.count()}`);
  await row.getByRole('button', { name: 'Lecture Zen Wellness' }).click();
  await page.waitForURL(/\/playlist\/zen-wellness$/);
  await page.getByRole('heading', { level: 1, name: 'Zen Wellness' }).waitFor();
  // For a hotel the generator keeps only Soft Afternoon of Zen Wellness (Zen Garden is too calm a genre,
  // The Trip is no hotel genre): the generated list plays, not the stored order.
  const playing = await waitForSound(page);
  check(playing.length === 1 && playing[0].endsWith('/audio/chill_soft.mp3'), `playing: ${JSON.stringify(playing)}`);
});
