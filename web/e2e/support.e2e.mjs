// The support widget and the support page in a real browser, in the default build (no chat service): the
// help centre answers, nothing is asked of any server, and a conversation is still there after a reload.
import { check, test } from './fixtures.mjs';
import { mkdirSync } from 'node:fs';

const SHOTS = '/tmp/support-shots';
const OFFLINE_COVERS = /Failed to load resource/;

/** A shop past its onboarding and the AI notice, so that the page is not covered by either. */
async function asReturningShop(context, theme = 'dark') {
  await context.addInitScript((chosenTheme) => {
    localStorage.setItem('calmeria:onboarded', JSON.stringify({ businessType: 'bar', moods: [], completedAt: Date.now() }));
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
    if (!sessionStorage.getItem('theme-set')) {
      sessionStorage.setItem('theme-set', '1');
      localStorage.setItem('calmeria:settings', JSON.stringify({ theme: chosenTheme }));
    }
  }, theme);
}

/** Every request the page makes to a server (scripts and styles of the page itself excepted). */
function watchRequests(page) {
  const calls = [];
  page.on('request', (request) => {
    if (['fetch', 'xhr', 'websocket', 'eventsource'].includes(request.resourceType())) calls.push(request.url());
  });
  return calls;
}

const drawer = (page) => page.getByRole('dialog', { name: 'Support Calmeria' });

test('sans service : le widget s’ouvre sur l’aide, sa recherche trouve l’article et l’article se lit', async ({
  newPage,
  baseUrl,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  mkdirSync(SHOTS, { recursive: true });
  const page = await newPage(null);
  const calls = watchRequests(page);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(baseUrl + '/');
  await page.getByRole('button', { name: 'Ouvrir le chat support' }).click();

  await drawer(page).getByRole('heading', { name: 'Aide' }).waitFor();
  await drawer(page).getByText("L'assistant Calo a besoin d'une connexion au service Calmeria.", { exact: false }).waitFor();
  await page.screenshot({ path: `${SHOTS}/widget-help-1280-dark.png` });

  // The search field finds the article, which reads as formatted help.
  await drawer(page).getByRole('searchbox', { name: "Rechercher dans l'aide" }).fill('programmation');
  await drawer(page)
    .getByRole('button', { name: /Planifier les playlists par horaires/ })
    .click();
  await drawer(page).getByRole('heading', { name: 'Planifier les playlists par horaires' }).waitFor();
  await drawer(page).getByText('Lancer', { exact: true }).waitFor();
  await page.screenshot({ path: `${SHOTS}/widget-article-1280-dark.png` });
  await drawer(page).getByRole('button', { name: 'Retour' }).click();
  await drawer(page).getByRole('heading', { name: 'Aide' }).waitFor();
  check(calls.length === 0, `requests made: ${calls.join(', ')}`);
});

test('sans service : une question reçoit les articles qui y répondent, sans requête, et la conversation reste après rechargement', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context);
  const page = await newPage('/');
  const calls = watchRequests(page);
  await page.getByRole('button', { name: 'Ouvrir le chat support' }).click();
  await drawer(page).getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Accueil' }).click();
  await drawer(page).getByRole('button', { name: 'Envoyez-nous un message' }).click();
  const field = drawer(page).getByRole('textbox', { name: 'Votre question' });
  await field.fill('Comment mettre la musique sur mes enceintes Sonos ?');
  await drawer(page).getByRole('button', { name: 'Envoyer' }).click();
  const answer = drawer(page).locator('.sav-msg-assistant');
  await answer.filter({ hasText: '• Intégration Sonos' }).waitFor();
  await page.waitForFunction(() => !document.querySelector('.sav-chat__input')?.disabled);
  await page.screenshot({ path: `${SHOTS}/widget-chat-1280-dark.png` });

  await page.reload();
  await page.getByRole('button', { name: 'Ouvrir le chat support' }).click();
  await drawer(page).getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Accueil' }).click();
  await drawer(page).getByRole('button', { name: 'Ouvrir la conversation récente' }).click();
  await drawer(page).locator('.sav-msg-user').filter({ hasText: 'Comment mettre la musique sur mes enceintes Sonos ?' }).waitFor();
  check(calls.length === 0, `requests made: ${calls.join(', ')}`);
});

test('la page /sav : le bouton du widget disparaît, l’aide se lit par rubrique, et le widget revient ailleurs', async ({
  newPage,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context, 'light');
  const page = await newPage('/sav');
  const calls = watchRequests(page);
  await page.getByRole('heading', { level: 1, name: 'Support Calmeria' }).waitFor();
  await drawer(page).getByRole('heading', { name: "Centre d'aide" }).waitFor();
  check((await page.getByRole('button', { name: 'Ouvrir le chat support' }).count()) === 0, 'the widget trigger shows on /sav');

  await drawer(page)
    .getByRole('button', { name: /Mode employé/ })
    .click();
  await drawer(page)
    .getByRole('button', { name: /Configurer le mode employé/ })
    .click();
  await drawer(page).getByRole('heading', { name: 'Configurer le mode employé' }).waitFor();
  await drawer(page).getByText('Cet article vous a aidé ?').waitFor();
  await page.screenshot({ path: `${SHOTS}/page-article-1280-light.png` });

  await drawer(page).getByRole('button', { name: 'Chat' }).click();
  await drawer(page).getByRole('textbox', { name: 'Votre question' }).fill('Où sont mes factures ?');
  await drawer(page).getByRole('button', { name: 'Envoyer' }).click();
  await drawer(page).locator('.sav-msg-assistant').filter({ hasText: '• Télécharger mes factures' }).waitFor();

  // Elsewhere the widget is back.
  await page.getByRole('link', { name: 'Paramètres' }).first().click();
  await page.getByRole('button', { name: 'Ouvrir le chat support' }).waitFor();
  check(calls.length === 0, `requests made: ${calls.join(', ')}`);
});

test('sur un téléphone (390 × 844) le bouton et le tiroir tiennent au-dessus du mini-lecteur', async ({
  newPage,
  baseUrl,
  context,
  allowConsoleError,
}) => {
  allowConsoleError(OFFLINE_COVERS);
  await asReturningShop(context, 'light');
  const page = await newPage(null);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(baseUrl + '/');
  const trigger = page.getByRole('button', { name: 'Ouvrir le chat support' });
  await trigger.waitFor();
  const tabs = await page.getByTestId('bottom-tabs').boundingBox();
  const box = await trigger.boundingBox();
  check(box && tabs && box.y + box.height < tabs.y, `trigger ${JSON.stringify(box)} over the tabs ${JSON.stringify(tabs)}`);
  await trigger.click();
  const sheet = await drawer(page).boundingBox();
  check(sheet && sheet.x >= 0 && sheet.x + sheet.width <= 390 && sheet.y >= 0, `drawer ${JSON.stringify(sheet)}`);
  await page.screenshot({ path: `${SHOTS}/widget-help-390-light.png` });
});
