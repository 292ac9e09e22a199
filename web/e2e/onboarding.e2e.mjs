// The first start in a real browser, from an empty storage: the AI disclosure, the onboarding to its end,
// the player tour, the playlist tour; then nothing of it again, for a reload and for a returning shop; and
// damaged flags bring the guidance back instead of breaking the start.
import { check, test } from './fixtures.mjs';
import { openWithStorage } from './support/storage.mjs';

const OFFLINE_COVERS = /Failed to load resource/;
const DISCLOSURE = 'Information importante (AI Act art. 50)';
const PLAYER_TOUR_TARGETS = ['search-bar', 'sidebar-nav', 'resume-listening', 'player-controls'];
/** The dialogs of the first start: the disclosure, the onboarding and every step of both tours. */
const GUIDANCE = [
  DISCLOSURE,
  'Bienvenue sur Calmeria',
  'Recherche',
  'Navigation',
  'Reprise',
  'Contrôles',
  'Catalogue Calmeria',
  'Ajouter à ma biblio',
];

/** The names of the first-start dialogs in the page (contextual hints are dialogs too, and are not counted). */
async function guidanceShown(page) {
  const names = await page.getByRole('dialog').evaluateAll((dialogs) =>
    dialogs.map((dialog) => {
      const labelledBy = dialog.getAttribute('aria-labelledby');
      return (labelledBy ? document.getElementById(labelledBy)?.textContent : dialog.getAttribute('aria-label')) ?? '';
    }),
  );
  return names.filter((name) => GUIDANCE.includes(name.trim()));
}

function stored(page, key) {
  return page.evaluate((name) => localStorage.getItem(name), key);
}

async function storedJson(page, key) {
  return JSON.parse((await stored(page, key)) ?? 'null');
}

/** Resolves once every target of the player tour is in the page, then lets two frames pass. */
async function playerTourTargetsReady(page) {
  await page.waitForFunction((names) => names.every((name) => document.querySelector(`[data-tour="${name}"]`)), PLAYER_TOUR_TARGETS);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

async function acknowledge(page) {
  const disclosure = page.getByRole('dialog', { name: DISCLOSURE });
  await disclosure.waitFor();
  const accept = disclosure.getByRole('button', { name: "J'ai compris et j'accepte" });
  check(await accept.evaluate((button) => document.activeElement === button), 'the acknowledgement button is not focused');
  check((await disclosure.getByRole('button').count()) === 1, 'the disclosure offers another control');
  await page.keyboard.press('Escape');
  check(await disclosure.isVisible(), 'Escape closed the disclosure');
  await accept.click();
  await disclosure.waitFor({ state: 'detached' });
}

/** Goes through one tour step: its title, then the named action. */
async function tourStep(page, title, action) {
  const tooltip = page.getByRole('dialog', { name: title });
  await tooltip.waitFor();
  await tooltip.getByRole('button', { name: action, exact: true }).click();
}

test.describe(() => {
  test.use({ firstStart: true });

  // The whole first start, a reload included, in one road.
  test('premier démarrage : la disclosure, l’onboarding jusqu’au bout, la visite du lecteur, puis plus rien après un rechargement', async ({
    newPage,
    allowConsoleError,
  }) => {
    test.setTimeout(120_000);
    allowConsoleError(OFFLINE_COVERS);
    const page = await newPage('/');
    await acknowledge(page);
    check((await stored(page, 'calmeria:ai-disclosure-acknowledged-v1')) === 'true', 'the acknowledgement is not stored');

    const onboarding = page.getByRole('dialog', { name: 'Bienvenue sur Calmeria' });
    await onboarding.waitFor();
    // Step 0: a card goes straight on.
    await onboarding.getByRole('button', { name: 'Spa', exact: true }).click();
    await onboarding.getByRole('heading', { name: 'Quelle ambiance vous ressemble ?' }).waitFor();
    const next = onboarding.getByRole('button', { name: 'Continuer →' });
    check(await next.isDisabled(), '"Continuer" is enabled without an ambiance');
    for (const mood of ['Chill', 'Cosy', 'Festif', 'Trendy']) await onboarding.getByRole('button', { name: mood }).click();
    await onboarding.getByText('3/3 sélectionnées').waitFor();
    check(
      (await onboarding.getByRole('button', { name: 'Trendy' }).getAttribute('aria-pressed')) === 'false',
      'a fourth ambiance was taken',
    );
    await next.click();
    // Step 2: the recommendation goes once the slider moves.
    await onboarding.getByRole('heading', { name: 'Quelle énergie au quotidien ?' }).waitFor();
    await onboarding.getByText('✨ Recommandation Calmeria').waitFor();
    await onboarding.getByRole('slider', { name: "Niveau d'énergie" }).focus();
    await page.keyboard.press('ArrowRight');
    await onboarding.getByText('✨ Recommandation Calmeria').waitFor({ state: 'detached' });
    await next.click();
    // Step 3: a choice is needed.
    await onboarding.getByRole('heading', { name: 'Avec ou sans paroles ?' }).waitFor();
    check(await next.isDisabled(), '"Continuer" is enabled without a lyrics choice');
    await onboarding.getByRole('button', { name: /Instrumental uniquement/ }).click();
    await next.click();
    await onboarding.getByRole('heading', { name: 'Une ambiance qui évolue ?' }).waitFor();
    await onboarding.getByText('✨ Recommandé : Ça évolue').waitFor();
    await next.click();
    await onboarding.getByRole('heading', { name: 'Quelque chose à éviter absolument ?' }).waitFor();
    await onboarding.getByRole('button', { name: 'Rap' }).click();
    await onboarding.getByRole('button', { name: 'Terminer →' }).click();
    // Step 6: the identity, with a SIRET typed with spaces.
    await onboarding.getByRole('heading', { name: "Plus qu'une étape — votre Certificat de diffusion" }).waitFor();
    await onboarding.getByLabel('Raison sociale').fill('  SAS Les Thermes du Port ');
    await onboarding.getByLabel('Nom du gérant / représentant').fill('Marie Dupont');
    await onboarding.getByLabel("Adresse de l'établissement").fill('3 quai des Bains, 13002 Marseille');
    const siret = onboarding.getByLabel('SIRET');
    await siret.fill('123 456 789 0123');
    await onboarding.getByText('Le SIRET doit contenir exactement 14 chiffres').waitFor();
    check(await next.isDisabled(), '"Continuer" is enabled with 13 digits');
    await siret.fill('123 456 789 01234');
    await onboarding.getByText('Le SIRET doit contenir exactement 14 chiffres').waitFor({ state: 'detached' });
    await next.click();
    // Step 7: the loading phase, then the eight playlists made on this computer for the spa (no service in this
    // build: they come from the catalogue), the signature's preview playing.
    await onboarding.getByText('Analyse de votre Spa…').waitFor();
    await onboarding.getByRole('heading', { name: 'Voici 8 playlists faites pour vous' }).waitFor({ timeout: 10_000 });
    await onboarding.getByText('Choisissez votre ambiance et commencez à écouter').waitFor();
    check((await onboarding.locator('.cascade-card').count()) === 8, 'not eight playlists');
    await onboarding.getByText('▶ Aperçu en cours…').waitFor();
    const pending = await storedJson(page, 'calmeria:identity-pending');
    check(
      JSON.stringify(pending) ===
        JSON.stringify({
          legalName: 'SAS Les Thermes du Port',
          siret: '12345678901234',
          representativeName: 'Marie Dupont',
          address: '3 quai des Bains, 13002 Marseille',
          sonorizedZones: '',
        }),
      `pending identity: ${JSON.stringify(pending)}`,
    );
    await onboarding.getByRole('button', { name: 'Lancer maintenant' }).click();
    await onboarding.waitFor({ state: 'detached' });
    await page.getByText('Configuration terminée ! Belle écoute 🎶').waitFor();

    const record = await storedJson(page, 'calmeria:onboarded');
    check(
      record.businessType === 'spa' && JSON.stringify(record.moods) === '["chill","cosy","festif"]',
      `record: ${JSON.stringify(record)}`,
    );
    check(Number.isInteger(record.completedAt), 'the record has no completion time');
    const profile = (await storedJson(page, 'calmeria:business')).state;
    check(
      profile.businessType === 'spa' &&
        profile.energyLevel === 'dynamique' &&
        profile.lyricsPreference === 'instrumental' &&
        profile.daypartMode === 'evolutive' &&
        JSON.stringify(profile.negativeFilters) === '["rap"]' &&
        profile.sourceMetadata.energyLevel === 'user_explicit' &&
        profile.sourceMetadata.daypartMode === 'recommended_default',
      `profile: ${JSON.stringify(profile)}`,
    );
    // "Lancer maintenant" played the signature playlist: with a current track, the player tour walks through its
    // four steps.
    await tourStep(page, 'Recherche', 'Suivant');
    await tourStep(page, 'Navigation', 'Étape précédente');
    await tourStep(page, 'Recherche', 'Suivant');
    await tourStep(page, 'Navigation', 'Suivant');
    await tourStep(page, 'Reprise', 'Suivant');
    await tourStep(page, 'Contrôles', 'Terminer');
    await page.getByRole('dialog', { name: 'Contrôles' }).waitFor({ state: 'detached' });
    check(/^\d{13}$/.test((await stored(page, 'calmeria:player-tour-completed-v1')) ?? ''), 'the player tour is not marked done');

    // Once the tour is done, the sidebar suggests the spa's playlists.
    const suggestions = page.getByRole('region', { name: 'BIBLIOTHÈQUE CALMERIA' });
    check((await suggestions.getByRole('link').first().textContent()).includes('Zen Wellness'), 'the suggestions do not follow the spa');

    await page.reload();
    await playerTourTargetsReady(page);
    const shown = await guidanceShown(page);
    check(shown.length === 0, `after a reload: ${shown.join(', ')}`);
  });
});

test.describe(() => {
  test.use({ firstStart: true });

  test('la visite d’une playlist du catalogue, une seule fois', async ({ newPage, baseUrl, allowConsoleError }) => {
    allowConsoleError(OFFLINE_COVERS);
    const page = await newPage(null);
    await openWithStorage(page, baseUrl, '/playlist/morning-coffee', {
      'calmeria:ai-disclosure-acknowledged-v1': 'true',
      'calmeria:onboarded': JSON.stringify({ businessType: 'bar', moods: [], completedAt: 1 }),
      'calmeria:player-tour-completed-v1': '1',
    });
    await tourStep(page, 'Catalogue Calmeria', 'Suivant');
    const add = page.getByRole('dialog', { name: 'Ajouter à ma biblio' });
    await add.waitFor();
    check((await add.getByRole('button', { name: 'Étape précédente' }).count()) === 0, 'the playlist tour offers a way back');
    await add.getByRole('button', { name: 'Compris' }).click();
    await add.waitFor({ state: 'detached' });
    check(/^\d{13}$/.test((await stored(page, 'calmeria:playlist-tour-completed-v1')) ?? ''), 'the playlist tour is not marked done');
    await page.goto(baseUrl + '/playlist/soir-elegance');
    await page.locator('.playlist-header').waitFor();
    await page.locator('[data-tour="playlist-add-cta"]').waitFor();
    check((await guidanceShown(page)).length === 0, 'the playlist tour came back');
  });
});

test('un commerce qui revient ne voit rien du premier démarrage', async ({ newPage, baseUrl, allowConsoleError }) => {
  allowConsoleError(OFFLINE_COVERS);
  const page = await newPage('/');
  await page.getByRole('button', { name: 'Lecture Zen Wellness' }).first().click();
  await playerTourTargetsReady(page);
  check((await guidanceShown(page)).length === 0, 'a returning shop sees the first start on the home page');
  await page.goto(baseUrl + '/playlist/morning-coffee');
  await page.locator('[data-tour="playlist-add-cta"]').waitFor();
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  check((await guidanceShown(page)).length === 0, 'a returning shop sees the playlist tour');
});

test.describe(() => {
  test.use({ firstStart: true });

  test('des drapeaux illisibles ramènent la disclosure et l’onboarding ; « Passer » complète avec les valeurs par défaut', async ({
    newPage,
    baseUrl,
    allowConsoleError,
  }) => {
    allowConsoleError(OFFLINE_COVERS);
    const page = await newPage(null);
    await openWithStorage(page, baseUrl, '/', {
      'calmeria:ai-disclosure-acknowledged-v1': 'oui',
      'calmeria:onboarded': '{"businessType": "bar", ',
      'calmeria:player-tour-completed-v1': 'hier',
      'calmeria:playlist-tour-completed-v1': '[]',
    });
    await acknowledge(page);
    const onboarding = page.getByRole('dialog', { name: 'Bienvenue sur Calmeria' });
    await onboarding.getByText("Quel type d'établissement gérez-vous ?").waitFor();
    await onboarding.getByRole('button', { name: 'Passer' }).click();
    await onboarding.waitFor({ state: 'detached' });
    const record = await storedJson(page, 'calmeria:onboarded');
    check(record.businessType === 'restaurant' && JSON.stringify(record.moods) === '[]', `record: ${JSON.stringify(record)}`);
    const profile = (await storedJson(page, 'calmeria:business')).state;
    check(
      profile.lyricsPreference === 'both' &&
        profile.sourceMetadata.businessType === 'recommended_default' &&
        profile.sourceMetadata.lyricsPreference === 'recommended_default',
      `profile: ${JSON.stringify(profile)}`,
    );
  });
});
