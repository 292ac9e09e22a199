// The schedule in a real browser, on an injected clock: painted cells start their playlist when the
// schedule is launched, the next hour's playlist takes over when the clock reaches the hour, and an armed
// schedule starts by itself after a restart.

import { check, test } from './fixtures.mjs';

const OFFLINE_COVERS = /Failed to load resource/;

// Monday 14 December 2026, local time of the browser (same zone as this process). The installed clock
// then runs at real speed; the tests jump it to the hour themselves.
const MONDAY_10_57 = new Date(2026, 11, 14, 10, 57, 0);

async function acknowledgeDisclosure(context) {
  await context.addInitScript(() => {
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  });
}

/** The files the playing decks hold, once one of them plays and its time moves on. */
async function waitForDeckPlaying(page, file) {
  try {
    await page.waitForFunction(
      (wanted) =>
        [...document.querySelectorAll('audio[data-deck]')].some(
          (a) => !a.paused && a.currentTime > 0.2 && (a.getAttribute('src') ?? '').endsWith(wanted),
        ),
      file,
      { timeout: 15000 },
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
    throw new Error(`${file} does not play: ${JSON.stringify(decks)}`, { cause: error });
  }
}

function bar(page) {
  return page.getByRole('region', { name: 'Lecteur audio' });
}

test('peindre les créneaux et lancer : la playlist de l’heure joue, celle de l’heure suivante prend le relais à l’heure pile', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledgeDisclosure(context);
  await context.clock.install({ time: MONDAY_10_57 });
  const page = await newPage('/schedule');
  await page.getByRole('heading', { level: 1, name: 'Programmation horaire' }).waitFor();
  await page.getByRole('button', { name: '+ Ajouter une programmation' }).click();
  await page.getByText('Cochez des jours ci-dessus pour configurer la grille.').waitFor();
  await page.getByRole('button', { name: 'Lun', exact: true }).click();

  // Drag across 09:00 → 10:00 with "Café du Matin", then click 11:00 with "Soir Elegance".
  await page.getByRole('button', { name: '☕ Café du Matin' }).click();
  const cell = (slot) => page.getByRole('button', { name: new RegExp(`^Lun ${slot} — `) });
  await cell('09:00').hover();
  await page.mouse.down();
  await cell('10:00').hover();
  await page.mouse.up();
  await page.getByRole('button', { name: '🍷 Soir Elegance' }).click();
  await cell('11:00').click();
  check((await cell('10:00').getAttribute('title')) === 'Lun 10:00 — Café du Matin', 'the drag did not paint 10:00');
  check((await cell('11:00').getAttribute('title')) === 'Lun 11:00 — Soir Elegance', 'the click did not paint 11:00');
  check((await cell('12:00').getAttribute('title')) === 'Lun 12:00 — Silence', '12:00 was painted');
  check(await cell('10:00').evaluate((el) => el.classList.contains('now')), 'the current hour is not marked');

  await page.getByRole('button', { name: 'Lancer la programmation' }).click();
  await page.getByRole('button', { name: /^Lancée à 10:5[789]$/ }).waitFor();
  check((await page.locator('.schedule-notice').count()) === 0, 'a notice was shown for a painted slot');
  // "Café du Matin" in catalogue order starts with track 1.
  await waitForDeckPlaying(page, '/audio/jazz_cafe.mp3');
  await bar(page).getByRole('button', { name: 'Mettre en pause : Café du Matin' }).waitFor();

  // The clock reaches 11:00: "Soir Elegance" (tracks 2, 5, 7) starts from track 2, without a click.
  const untilEleven = await page.evaluate(() => new Date(2026, 11, 14, 11, 0, 0).getTime() - Date.now());
  check(untilEleven > 0, 'the clock passed 11:00 before the jump');
  await page.clock.fastForward(untilEleven + 1000);
  await waitForDeckPlaying(page, '/audio/lounge_dinner.mp3');
  await bar(page).getByRole('button', { name: 'Mettre en pause : Dîner aux Chandelles' }).waitFor();

  // Stopping disarms: the button comes back, the music goes on.
  await page.getByRole('button', { name: 'Arrêter' }).click();
  await page.getByRole('button', { name: 'Lancer la programmation' }).waitFor();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:schedule-v1')));
  check(stored.engineState === 'idle' && stored.sets[0].grid['11:00'] === 'soir-elegance', `stored: ${JSON.stringify(stored)}`);
});

test('une programmation lancée reprend seule au démarrage, sur n’importe quelle page', async ({ newPage, context, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  await acknowledgeDisclosure(context);
  await context.clock.install({ time: MONDAY_10_57 });
  await context.addInitScript(() => {
    if (localStorage.getItem('calmeria:schedule-v1')) return;
    const record = {
      _v: 1,
      sets: [{ id: 'semaine', days: [0, 1, 2, 3, 4], grid: { '10:00': 'movement' }, createdAt: 1, updatedAt: 1 }],
      lastLaunchedAt: 1,
      engineState: 'armed',
    };
    localStorage.setItem('calmeria:schedule-v1', JSON.stringify(record));
  });
  const page = await newPage('/library');
  // "Movement" (tracks 8, 9, 10) starts with track 8, "Power Pulse".
  await bar(page).getByRole('button', { name: 'Mettre en pause : Power Pulse' }).waitFor({ timeout: 15000 });
  const decks = await page.evaluate(() =>
    [...document.querySelectorAll('audio[data-deck]')].map((a) => ({ src: a.getAttribute('src'), paused: a.paused })),
  );
  // The track is on a deck; whether that deck already runs before the first gesture is the browser's call.
  check(
    decks.some((d) => d.src === '/audio/electro_workout.mp3'),
    `decks: ${JSON.stringify(decks)}`,
  );
  // Chromium keeps the audio graph suspended until the page's first user gesture (its autoplay rule);
  // any click then lets the scheduled track sound.
  await page.locator('main').click({ position: { x: 4, y: 4 } });
  await waitForDeckPlaying(page, '/audio/electro_workout.mp3');
  const state = await page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:player')).state);
  check(state.playlist.map((t) => t.id).join(',') === '8,9,10', `playlist: ${JSON.stringify(state.playlist.map((t) => t.id))}`);
});
