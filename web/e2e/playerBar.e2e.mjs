// The player bar in a real browser, as a shop would use it: a curated playlist restored from the last
// session, played, skipped, stepped back, with its modes, a like, the queue and a new playlist.
// With CALMERIA_SHOTS_DIR set, screenshots of each state are written there (wide and phone, dark and light).
import { check, test } from './fixtures.mjs';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openWithStorage, storedPlayer, waitForStillness } from './support/storage.mjs';

const SHOTS_DIR = process.env.CALMERIA_SHOTS_DIR ?? '';

const COVER = (id) => `https://media.calmeria.fr/covers/tracks/${id}.jpg?w=300&h=300&fit=crop`;
// The "Morning Coffee" playlist of the catalogue, as the player store keeps it.
const MORNING_COFFEE = [
  {
    id: 1,
    title: 'Café du Matin',
    artist: 'Calmeria AI',
    genre: 'jazz-swing',
    subgenre: 'Jazz Café',
    duration: 90,
    bpm: 95,
    energy: 35,
    key: 'Bb',
    camelot: '6A',
    brightness: 45,
    file: '/audio/jazz_cafe.mp3',
    cover: COVER(1),
  },
  {
    id: 3,
    title: 'Bossa do Sol',
    artist: 'Calmeria AI',
    genre: 'bossa-nova',
    subgenre: 'Bossa Nova',
    duration: 90,
    bpm: 110,
    energy: 40,
    key: 'Am',
    camelot: '8A',
    brightness: 52,
    file: '/audio/bossa_nova.mp3',
    cover: COVER(3),
  },
  {
    id: 5,
    title: 'Soft Afternoon',
    artist: 'Calmeria AI',
    genre: 'chill',
    subgenre: 'Chill Downtempo',
    duration: 90,
    bpm: 78,
    energy: 30,
    key: 'G',
    camelot: '9B',
    brightness: 42,
    file: '/audio/chill_soft.mp3',
    cover: COVER(5),
  },
];

const WIDE = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844 };

async function shot(page, name) {
  if (!SHOTS_DIR) return;
  mkdirSync(SHOTS_DIR, { recursive: true });
  await waitForStillness(page);
  await page.screenshot({ path: join(SHOTS_DIR, `${name}.png`) });
}

/** Opens the application with the playlist restored from the last session, paused at its first track. */
async function seedAndOpen(newPage, baseUrl, viewport = WIDE) {
  const page = await newPage(null);
  await page.setViewportSize(viewport);
  await page.emulateMedia({ colorScheme: 'dark' });
  await openWithStorage(page, baseUrl, '/', { 'calmeria:player': storedPlayer(MORNING_COFFEE) });
  return page;
}

function elapsedSeconds(text) {
  const [minutes, seconds] = text.trim().split(':').map(Number);
  return minutes * 60 + seconds;
}

async function elapsed(page) {
  return elapsedSeconds(await page.getByTestId('player-elapsed').textContent());
}

/** Waits until `predicate` holds in the page, or fails with `message`. */
async function waitUntil(page, predicate, arg, message, timeout = 10_000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout });
  } catch {
    throw new Error(message);
  }
}

const bar = (page) => page.getByRole('region', { name: 'Lecteur audio' });

test('barre vide au premier lancement, sur grand écran et sur téléphone', async ({ newPage, baseUrl }) => {
  for (const [viewport, name] of [
    [WIDE, 'wide-empty'],
    [PHONE, 'phone-empty'],
  ]) {
    const page = await newPage(null);
    await page.setViewportSize(viewport);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.goto(baseUrl + '/');
    const region = bar(page);
    await region.getByText('Sélectionnez un morceau pour commencer').waitFor();
    check(await region.evaluate((el) => el.classList.contains('player-empty')), 'the empty bar lacks its class');
    const box = await region.boundingBox();
    if (viewport === PHONE) {
      const tabs = await page.getByTestId('bottom-tabs').boundingBox();
      check(box.y + box.height <= tabs.y, `the empty strip overlaps the tab bar: ${JSON.stringify(box)} / ${JSON.stringify(tabs)}`);
    } else {
      check(box.height === 100 && box.y + box.height === viewport.height, `bar box ${JSON.stringify(box)}`);
    }
    await shot(page, name);
    await page.close();
  }
});

test('lire, avancer, revenir, modes, favori, file et nouvelle playlist depuis la barre', async ({ newPage, baseUrl }) => {
  const page = await seedAndOpen(newPage, baseUrl);
  const region = bar(page);
  const [first, second] = MORNING_COFFEE;

  // Restored paused on its first track: once its deck could play, nothing has started it.
  await region.getByRole('button', { name: `Ouvrir le plein écran — ${first.title}` }).waitFor();
  await waitUntil(
    page,
    (file) => [...document.querySelectorAll('audio[data-deck]')].some((a) => a.getAttribute('src')?.endsWith(file) && a.readyState >= 1),
    first.file,
    'the restored track does not load',
  );
  check((await elapsed(page)) === 0, 'time moves before anyone pressed play');
  check(
    await page.evaluate(() => [...document.querySelectorAll('audio[data-deck]')].every((a) => a.paused)),
    'a deck plays before anyone pressed play',
  );

  await region.getByRole('button', { name: `Lire : ${first.title}` }).click();
  await region.getByRole('button', { name: `Mettre en pause : ${first.title}` }).waitFor();
  await waitUntil(
    page,
    () => document.querySelector('[data-testid="player-elapsed"]')?.textContent === '0:02',
    null,
    'the elapsed time does not move',
  );
  await waitUntil(
    page,
    () => document.querySelector('[data-testid="player-duration"]')?.textContent?.startsWith('1:'),
    null,
    'the duration of the track is not shown',
  );
  await shot(page, 'wide-playing-dark');

  // A click in the middle of the bar goes half-way into the track.
  const progress = region.getByRole('slider', { name: 'Progression de la piste' });
  const box = await progress.boundingBox();
  const duration = elapsedSeconds(await page.getByTestId('player-duration').textContent());
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await waitUntil(
    page,
    (half) => {
      const [minutes, seconds] = document.querySelector('[data-testid="player-elapsed"]').textContent.trim().split(':').map(Number);
      return Math.abs(minutes * 60 + seconds - half) <= 1;
    },
    duration / 2,
    `the elapsed time does not show the middle of ${duration} s`,
  );
  const deckTime = await page.evaluate(() =>
    Math.max(...[...document.querySelectorAll('audio[data-deck]')].map((a) => (a.paused ? 0 : a.currentTime))),
  );
  check(Math.abs(deckTime - duration / 2) <= 1.5, `the playing deck is at ${deckTime} s`);

  await region.getByRole('button', { name: 'Piste suivante' }).click();
  await region.getByRole('button', { name: `Ouvrir le plein écran — ${second.title}` }).waitFor();
  await region.getByRole('button', { name: `Mettre en pause : ${second.title}` }).waitFor();
  await waitUntil(
    page,
    () => document.querySelector('[data-testid="player-elapsed"]')?.textContent === '0:01',
    null,
    'the next track does not play',
  );
  await region.getByRole('button', { name: 'Piste précédente' }).click();
  await region.getByRole('button', { name: `Ouvrir le plein écran — ${first.title}` }).waitFor();

  const modes = [];
  for (let i = 0; i < 3; i++) {
    await region.getByRole('button', { name: /^Lecture (dans l'ordre|aléatoire|intelligente)$/ }).click();
    modes.push(await region.getByRole('button', { name: /^Lecture (dans l'ordre|aléatoire|intelligente)$/ }).getAttribute('aria-label'));
  }
  check(modes.join('|') === "Lecture aléatoire|Lecture intelligente|Lecture dans l'ordre", `modes: ${modes.join('|')}`);
  const repeats = [];
  for (let i = 0; i < 3; i++) {
    await region.getByRole('button', { name: /^Répét/ }).click();
    repeats.push(await region.getByRole('button', { name: /^Répét/ }).getAttribute('aria-label'));
  }
  check(repeats.join('|') === 'Répéter la playlist|Répéter cette piste|Répétition désactivée', `repeat: ${repeats.join('|')}`);

  await region.getByRole('button', { name: 'Ajouter aux favoris' }).click();
  await region.getByRole('button', { name: 'Retirer des favoris' }).waitFor();
  await page.getByRole('link', { name: 'Favoris — 1 titre' }).waitFor();

  const add = region.getByRole('button', { name: 'Ajouter à une playlist' });
  await add.click();
  await region.getByRole('menuitem', { name: "Ajouter à la file d'attente" }).click();
  await page.getByText('Ajoutée à la file').waitFor();

  await add.click();
  await region.getByText('Aucune playlist personnelle').waitFor();
  await region.getByRole('menuitem', { name: 'Créer une nouvelle playlist' }).click();
  const field = region.getByPlaceholder('Nom de la playlist');
  await waitUntil(
    page,
    () => document.activeElement?.getAttribute('placeholder') === 'Nom de la playlist',
    null,
    'the name field is not focused',
  );
  await page.keyboard.type('Terrasse du matin');
  await shot(page, 'wide-add-menu-dark');
  await region.getByRole('button', { name: 'Créer', exact: true }).click();
  await page.getByText('Ajoutée à "Terrasse du matin"').waitFor();
  check((await field.count()) === 0, 'the menu stays open after creating');
  await page.getByRole('link', { name: /Terrasse du matin/ }).waitFor();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:user-playlists')));
  check(stored.length === 1 && stored[0].trackIds.join() === String(first.id), `stored playlists: ${JSON.stringify(stored)}`);

  // The queued track comes next, before the rest of the playlist.
  await region.getByRole('button', { name: 'Piste suivante' }).click();
  await region.getByRole('button', { name: `Ouvrir le plein écran — ${first.title}` }).waitFor();
  try {
    await page.waitForFunction(() => {
      const state = JSON.parse(localStorage.getItem('calmeria:player'))?.state;
      return state?.currentTrackIndex === 1 && state.playlist.map((t) => t.id).join() === '1,1,3,5';
    });
  } catch {
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('calmeria:player')).state);
    check(false, `after the queue: index ${stored.currentTrackIndex} of ${JSON.stringify(stored.playlist.map((t) => t.id))}`);
  }

  // The light theme, for the record.
  if (SHOTS_DIR) {
    await page.emulateMedia({ colorScheme: 'light' });
    // Let the colours settle and the notices go before the picture.
    await page.locator('[data-sonner-toast]').first().waitFor({ state: 'detached', timeout: 15_000 });
    await add.click();
    await region.getByRole('menuitem', { name: 'Terrasse du matin' }).waitFor();
    await shot(page, 'wide-add-menu-light');
    await page.mouse.click(640, 300);
    await shot(page, 'wide-playing-light');
    for (const width of [768, 800, 900, 1024, 1600]) {
      await page.setViewportSize({ width, height: 800 });
      await shot(page, `wide-${width}-light`);
    }
  }
});

test('volume et file de lecture à portée de main à toutes les largeurs au-dessus de 767 px', async ({ newPage, baseUrl }) => {
  const page = await seedAndOpen(newPage, baseUrl);
  const region = bar(page);
  await region.getByRole('button', { name: `Ouvrir le plein écran — ${MORNING_COFFEE[0].title}` }).waitFor();
  let volume = 70;
  // Every shown control of the bar lies inside the bar (so neither off the window nor under the drawer).
  const controlsOutside = () =>
    region.evaluate((bar) => {
      const edge = bar.getBoundingClientRect().right;
      return [...bar.querySelectorAll('button')]
        .filter((b) => b.checkVisibility() && b.getBoundingClientRect().right > edge + 0.5)
        .map((b) => b.getAttribute('aria-label'));
    });
  for (const width of [768, 800, 900, 999, 1000, 1280]) {
    await page.setViewportSize({ width, height: 800 });
    await waitForStillness(page, '.player');
    const cut = await controlsOutside();
    check(cut.length === 0, `at ${width} px these controls leave the bar: ${cut.join(', ')}`);

    // The volume: the slider itself, or the speaker button that opens it.
    const inline = region.getByRole('slider', { name: 'Volume' });
    const speaker = region.getByRole('button', { name: /^Régler le volume/ });
    check((await inline.isVisible()) !== (await speaker.isVisible()), `at ${width} px: slider and speaker both or neither shown`);
    let slider = inline;
    if (await speaker.isVisible()) {
      await speaker.click();
      slider = page.getByRole('slider', { name: 'Volume' });
      await slider.waitFor();
    }
    await slider.focus();
    await page.keyboard.press('ArrowLeft');
    volume -= 1;
    await waitUntil(
      page,
      (v) => JSON.parse(localStorage.getItem('calmeria:player'))?.state?.volume === v / 100,
      volume,
      `at ${width} px the volume did not change`,
    );
    if (await speaker.isVisible()) {
      await page.keyboard.press('Escape');
      await slider.waitFor({ state: 'detached' });
    }

    // The queue opens from the bar; the bar makes room for the drawer and still shows its controls.
    await region.getByRole('button', { name: 'Ouvrir la file de lecture' }).click();
    await page.getByRole('complementary', { name: 'File de lecture' }).waitFor();
    await waitForStillness(page, '.player-host');
    const squeezed = await controlsOutside();
    check(squeezed.length === 0, `at ${width} px with the queue open these controls leave the bar: ${squeezed.join(', ')}`);
    await shot(page, `wide-${width}-dark-queue`);
    await region.getByRole('button', { name: 'Fermer la file de lecture' }).click();
    await page.getByRole('complementary', { name: 'File de lecture' }).waitFor({ state: 'detached' });
    await shot(page, `wide-${width}-dark-controls`);
  }
});

test('mini-lecteur sur téléphone : plein écran au toucher, lecture et favori sur place', async ({ newPage, baseUrl }) => {
  const page = await seedAndOpen(newPage, baseUrl, PHONE);
  const region = bar(page);
  const [first] = MORNING_COFFEE;
  const open = region.getByRole('button', { name: `Plein écran — ${first.title}` });
  await open.waitFor();
  const mini = await region.boundingBox();
  const tabs = await page.getByTestId('bottom-tabs').boundingBox();
  check(Math.round(mini.height) === 64, `mini-player height ${mini.height}`);
  check(mini.y + mini.height <= tabs.y, 'the mini-player overlaps the tab bar');

  await region.getByRole('button', { name: 'Lecture' }).click();
  await region.getByRole('button', { name: 'Pause' }).waitFor();
  await waitUntil(
    page,
    () => {
      const line = document.querySelector('[data-testid="mini-player-progress"]');
      return !!line && new DOMMatrix(getComputedStyle(line).transform).a > 0;
    },
    null,
    'the progress line does not grow',
  );
  await region.getByRole('button', { name: 'Ajouter aux favoris' }).click();
  const like = region.getByRole('button', { name: 'Retirer des favoris' });
  check((await like.getAttribute('aria-pressed')) === 'true', 'the like is not pressed');
  await shot(page, 'phone-playing-dark');
  if (SHOTS_DIR) {
    await page.emulateMedia({ colorScheme: 'light' });
    await shot(page, 'phone-playing-light');
  }
});
